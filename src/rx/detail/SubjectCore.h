#pragma once

#include <algorithm>
#include <exception>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

#include "rx/Disposable.h"
#include "rx/Observer.h"
#include "rx/detail/DeliverToAll.h"

namespace rx::detail {

// The observer list and end state shared by the subjects. Delivery walks an immutable
// snapshot, so observers added or removed during a delivery do not disturb it and a
// delivery costs no allocation. The lock guards only the list and the end state, never
// a callback: a subject may be fed from another thread (delivery then happens there).
template <class T>
class SubjectCore : public std::enable_shared_from_this<SubjectCore<T>> {
public:
    using List = std::vector<Observer<T>>;

    void Next(const T& value) {
        std::shared_ptr<const List> snapshot;
        {
            std::lock_guard lock(_mutex);
            if (_ended) return;
            snapshot = _observers;
        }
        if (snapshot) DeliverToAll(*snapshot, [&value](const Observer<T>& o) { o.DeliverNext(value); });
    }

    // An error to end with; a null one would read as completion, so it becomes a logic error.
    static std::exception_ptr NonNull(std::exception_ptr error) {
        return error ? error : std::make_exception_ptr(std::logic_error("rx: OnError without an error"));
    }

    // Ends the subject (error when `error` is set); false when it had ended already.
    bool End(std::exception_ptr error) {
        std::shared_ptr<const List> snapshot;
        if (!Close(error, snapshot)) return false;
        if (snapshot) {
            DeliverToAll(*snapshot, [&error](const Observer<T>& o) {
                if (error)
                    o.OnError(error);
                else
                    o.OnCompleted();
            });
        }
        return true;
    }

    // Marks the end and hands over the observers to notify; false when already ended.
    bool Close(std::exception_ptr error, std::shared_ptr<const List>& observers) {
        std::lock_guard lock(_mutex);
        if (_ended) return false;
        _ended = true;
        _error = error;
        observers = std::move(_observers);
        _observers.reset();
        return true;
    }

    // Runs `f` under the subject's lock unless it has ended; for subjects that keep
    // values next to the list.
    template <class F>
    bool IfRunning(F&& f) {
        std::lock_guard lock(_mutex);
        if (_ended) return false;
        std::forward<F>(f)();
        return true;
    }

    template <class F>
    decltype(auto) Locked(F&& f) const {
        std::lock_guard lock(_mutex);
        return std::forward<F>(f)();
    }

    // Adds the observer, or, when the subject has ended, returns false without adding it.
    bool TryAdd(const Observer<T>& observer) {
        std::lock_guard lock(_mutex);
        if (_ended) return false;
        auto next = std::make_shared<List>();
        if (_observers) {
            next->reserve(_observers->size() + 1);
            *next = *_observers;
        }
        next->push_back(observer);
        _observers = std::move(next);
        return true;
    }

    void Remove(const void* id) {
        std::lock_guard lock(_mutex);
        if (!_observers) return;
        auto it = std::find_if(_observers->begin(), _observers->end(),
                               [id](const Observer<T>& o) { return o.Id() == id; });
        if (it == _observers->end()) return;
        if (_observers->size() == 1) {
            _observers.reset();
            return;
        }
        auto next = std::make_shared<List>();
        next->reserve(_observers->size() - 1);
        for (const auto& o : *_observers)
            if (o.Id() != id) next->push_back(o);
        _observers = std::move(next);
    }

    // The subscription handle of an added observer.
    Disposable Unsubscriber(const Observer<T>& observer) {
        std::weak_ptr<SubjectCore> weak = this->shared_from_this();
        const void* id = observer.Id();
        return Disposable::Create([weak, id] {
            if (auto core = weak.lock()) core->Remove(id);
        });
    }

    // Replays the end to an observer that came after it.
    void ReplayEnd(const Observer<T>& observer) const {
        std::exception_ptr error = Error();
        if (error)
            observer.OnError(error);
        else
            observer.OnCompleted();
    }

    Disposable Subscribe(const Observer<T>& observer) {
        if (TryAdd(observer)) return Unsubscriber(observer);
        ReplayEnd(observer);
        return Disposable::Empty();
    }

    bool HasObservers() const {
        std::lock_guard lock(_mutex);
        return _observers && !_observers->empty();
    }
    bool IsEnded() const {
        std::lock_guard lock(_mutex);
        return _ended;
    }
    std::exception_ptr Error() const {
        std::lock_guard lock(_mutex);
        return _error;
    }

private:
    mutable std::mutex _mutex;
    std::shared_ptr<const List> _observers;
    bool _ended = false;
    std::exception_ptr _error;
};

}  // namespace rx::detail
