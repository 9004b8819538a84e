#pragma once

#include <iterator>
#include <list>
#include <map>
#include <memory>
#include <stdexcept>
#include <utility>

#include "rx/DictionaryEvents.h"
#include "rx/Subject.h"

namespace rx {

// A map that reports its changes and iterates in insertion order (a replaced value
// keeps its place). Events are raised synchronously after the change; a change of the
// count follows the add, remove or reset that caused it. Copies share the dictionary.
// Main thread only.
template <class K, class V>
class ReactiveDictionary {
    using Entries = std::list<std::pair<const K, V>>;

public:
    using const_iterator = typename Entries::const_iterator;

    ReactiveDictionary() : _core(std::make_shared<Core>()) {}

    int Count() const { return static_cast<int>(_core->entries.size()); }
    bool ContainsKey(const K& key) const { return _core->index.count(key) != 0; }
    const_iterator begin() const { return _core->entries.cbegin(); }
    const_iterator end() const { return _core->entries.cend(); }

    // nullptr when the key is absent.
    const V* Find(const K& key) const {
        auto it = _core->index.find(key);
        return it == _core->index.end() ? nullptr : &it->second->second;
    }
    bool TryGetValue(const K& key, V& value) const {
        const V* found = Find(key);
        if (found) value = *found;
        return found != nullptr;
    }
    // Throws std::out_of_range when the key is absent.
    const V& At(const K& key) const {
        const V* found = Find(key);
        if (!found) throw std::out_of_range("ReactiveDictionary: key not found");
        return *found;
    }

    // Throws std::invalid_argument when the key is present.
    void Add(const K& key, V value) const {
        if (ContainsKey(key)) throw std::invalid_argument("ReactiveDictionary: key already present");
        Insert(key, std::move(value));
    }

    // Adds the key or replaces its value (a replace event even for an equal value).
    void Set(const K& key, V value) const {
        auto it = _core->index.find(key);
        if (it == _core->index.end()) {
            Insert(key, std::move(value));
            return;
        }
        V old = std::exchange(it->second->second, value);
        _core->replace.OnNext({key, std::move(old), std::move(value)});
    }

    bool Remove(const K& key) const {
        auto it = _core->index.find(key);
        if (it == _core->index.end()) return false;
        V old = std::move(it->second->second);
        _core->entries.erase(it->second);
        _core->index.erase(it);
        _core->remove.OnNext({key, std::move(old)});
        _core->countChanged.OnNext(Count());
        return true;
    }

    void Clear() const {
        const bool hadEntries = !_core->entries.empty();
        _core->entries.clear();
        _core->index.clear();
        _core->reset.OnNext(Unit{});
        if (hadEntries) _core->countChanged.OnNext(0);
    }

    Observable<DictionaryAddEvent<K, V>> ObserveAdd() const { return _core->add.AsObservable(); }
    Observable<DictionaryRemoveEvent<K, V>> ObserveRemove() const { return _core->remove.AsObservable(); }
    Observable<DictionaryReplaceEvent<K, V>> ObserveReplace() const { return _core->replace.AsObservable(); }
    Observable<Unit> ObserveReset() const { return _core->reset.AsObservable(); }
    Observable<int> ObserveCountChanged() const { return _core->countChanged.AsObservable(); }

    void Dispose() const {
        _core->add.OnCompleted();
        _core->remove.OnCompleted();
        _core->replace.OnCompleted();
        _core->reset.OnCompleted();
        _core->countChanged.OnCompleted();
    }

private:
    void Insert(const K& key, V value) const {
        _core->entries.emplace_back(key, value);
        _core->index.emplace(key, std::prev(_core->entries.end()));
        _core->add.OnNext({key, std::move(value)});
        _core->countChanged.OnNext(Count());
    }

    struct Core {
        Entries entries;
        std::map<K, typename Entries::iterator> index;
        Subject<DictionaryAddEvent<K, V>> add;
        Subject<DictionaryRemoveEvent<K, V>> remove;
        Subject<DictionaryReplaceEvent<K, V>> replace;
        Subject<Unit> reset;
        Subject<int> countChanged;
    };
    std::shared_ptr<Core> _core;
};

}  // namespace rx
