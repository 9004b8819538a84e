#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "rx/Disposable.h"
#include "rx/detail/DeliverToAll.h"

namespace rx {

// A plain C#-style event. Add returns the handle that removes the handler. A raise calls
// the handlers present when it began, in the order they were added: one removed during
// the raise is not called afterwards, one added during it waits for the next raise.
// Raising from inside a handler is allowed. A throwing handler does not keep the others
// from being called; its exception is rethrown after them. The event may outlive or be outlived by the
// handles; removing after the event is gone does nothing.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : _core(std::make_shared<Core>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    Disposable Add(Handler handler) const { return Core::Add(_core, std::move(handler)); }

    template <class... A>
    void Raise(A&&... args) const {
        std::shared_ptr<const List> snapshot;
        {
            std::lock_guard lock(_core->mutex);
            snapshot = _core->handlers;
        }
        if (!snapshot) return;
        detail::DeliverToAll(*snapshot, [&](const std::shared_ptr<Entry>& entry) {
            if (!entry->removed) entry->handler(args...);
        });
    }

    // Removes every handler.
    void Clear() const {
        std::lock_guard lock(_core->mutex);
        if (_core->handlers)
            for (const auto& entry : *_core->handlers) entry->removed = true;
        _core->handlers.reset();
    }

    int HandlerCount() const {
        std::lock_guard lock(_core->mutex);
        return _core->handlers ? static_cast<int>(_core->handlers->size()) : 0;
    }

    // Adds handlers for as long as the event lives; for streams over the event.
    std::function<Disposable(Handler)> Adder() const {
        std::weak_ptr<Core> weak = _core;
        return [weak](Handler handler) {
            auto core = weak.lock();
            return core ? Core::Add(core, std::move(handler)) : Disposable::Empty();
        };
    }

private:
    struct Entry {
        Handler handler;
        bool removed = false;
    };
    using List = std::vector<std::shared_ptr<Entry>>;

    struct Core {
        std::mutex mutex;
        std::shared_ptr<const List> handlers;

        static Disposable Add(const std::shared_ptr<Core>& core, Handler handler) {
            auto entry = std::make_shared<Entry>(Entry{std::move(handler)});
            {
                std::lock_guard lock(core->mutex);
                auto next = std::make_shared<List>();
                if (core->handlers) *next = *core->handlers;
                next->push_back(entry);
                core->handlers = std::move(next);
            }
            std::weak_ptr<Core> weakCore = core;
            std::weak_ptr<Entry> weakEntry = entry;
            return Disposable::Create([weakCore, weakEntry] {
                auto e = weakEntry.lock();
                if (!e) return;
                e->removed = true;
                if (auto c = weakCore.lock()) c->Remove(e.get());
            });
        }

        void Remove(const Entry* entry) {
            std::lock_guard lock(mutex);
            if (!handlers) return;
            auto next = std::make_shared<List>();
            for (const auto& e : *handlers)
                if (e.get() != entry) next->push_back(e);
            if (next->empty())
                handlers.reset();
            else
                handlers = std::move(next);
        }
    };

    std::shared_ptr<Core> _core;
};

}  // namespace rx
