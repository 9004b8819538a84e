#pragma once

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "rx/CollectionEvents.h"
#include "rx/Subject.h"

namespace rx {

// A list that reports its changes with positions. Events are raised synchronously after
// the change, so a handler sees the collection as it now is; a change of the count is
// reported after the add, remove or reset that caused it. Copies share the collection.
// Main thread only.
template <class T>
class ReactiveCollection {
public:
    using const_iterator = typename std::vector<T>::const_iterator;

    ReactiveCollection() : _core(std::make_shared<Core>()) {}
    explicit ReactiveCollection(std::vector<T> items) : ReactiveCollection() {
        _core->items = std::move(items);
    }

    int Count() const { return static_cast<int>(_core->items.size()); }
    bool Empty() const { return _core->items.empty(); }
    // Throws std::out_of_range for a bad index.
    const T& operator[](int index) const { return _core->items.at(CheckIndex(index, Count())); }
    const std::vector<T>& Items() const { return _core->items; }
    const_iterator begin() const { return _core->items.cbegin(); }
    const_iterator end() const { return _core->items.cend(); }

    int IndexOf(const T& value) const {
        auto it = std::find(_core->items.begin(), _core->items.end(), value);
        return it == _core->items.end() ? -1 : static_cast<int>(it - _core->items.begin());
    }
    bool Contains(const T& value) const { return IndexOf(value) >= 0; }

    void Add(T value) const { Insert(Count(), std::move(value)); }

    // index may equal Count (append).
    void Insert(int index, T value) const {
        CheckIndex(index, Count() + 1);
        _core->items.insert(_core->items.begin() + index, value);
        _core->add.OnNext({index, std::move(value)});
        _core->countChanged.OnNext(Count());
    }

    // Removes the first equal element; false when there is none.
    bool Remove(const T& value) const {
        const int index = IndexOf(value);
        if (index < 0) return false;
        RemoveAt(index);
        return true;
    }

    void RemoveAt(int index) const {
        CheckIndex(index, Count());
        T old = std::move(_core->items[index]);
        _core->items.erase(_core->items.begin() + index);
        _core->remove.OnNext({index, std::move(old)});
        _core->countChanged.OnNext(Count());
    }

    // Replaces the element at index (raises a replace event even for an equal value).
    void SetItem(int index, T value) const {
        CheckIndex(index, Count());
        T old = std::exchange(_core->items[index], value);
        _core->replace.OnNext({index, std::move(old), std::move(value)});
    }

    void Move(int oldIndex, int newIndex) const {
        CheckIndex(oldIndex, Count());
        CheckIndex(newIndex, Count());
        T value = std::move(_core->items[oldIndex]);
        _core->items.erase(_core->items.begin() + oldIndex);
        _core->items.insert(_core->items.begin() + newIndex, value);
        _core->move.OnNext({oldIndex, newIndex, std::move(value)});
    }

    // Empties the collection: a reset event, then a count change if it held anything.
    void Clear() const {
        const bool hadItems = !_core->items.empty();
        _core->items.clear();
        _core->reset.OnNext(Unit{});
        if (hadItems) _core->countChanged.OnNext(0);
    }

    Observable<CollectionAddEvent<T>> ObserveAdd() const { return _core->add.AsObservable(); }
    Observable<CollectionRemoveEvent<T>> ObserveRemove() const { return _core->remove.AsObservable(); }
    Observable<CollectionReplaceEvent<T>> ObserveReplace() const { return _core->replace.AsObservable(); }
    Observable<CollectionMoveEvent<T>> ObserveMove() const { return _core->move.AsObservable(); }
    Observable<Unit> ObserveReset() const { return _core->reset.AsObservable(); }
    Observable<int> ObserveCountChanged() const { return _core->countChanged.AsObservable(); }

    // Completes every event stream.
    void Dispose() const {
        _core->add.OnCompleted();
        _core->remove.OnCompleted();
        _core->replace.OnCompleted();
        _core->move.OnCompleted();
        _core->reset.OnCompleted();
        _core->countChanged.OnCompleted();
    }

private:
    static int CheckIndex(int index, int limit) {
        if (index < 0 || index >= limit)
            throw std::out_of_range("ReactiveCollection: index " + std::to_string(index) + " out of range");
        return index;
    }

    struct Core {
        std::vector<T> items;
        Subject<CollectionAddEvent<T>> add;
        Subject<CollectionRemoveEvent<T>> remove;
        Subject<CollectionReplaceEvent<T>> replace;
        Subject<CollectionMoveEvent<T>> move;
        Subject<Unit> reset;
        Subject<int> countChanged;
    };
    std::shared_ptr<Core> _core;
};

}  // namespace rx
