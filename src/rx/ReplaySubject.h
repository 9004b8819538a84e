#pragma once

#include <cstddef>
#include <deque>
#include <exception>
#include <limits>
#include <memory>

#include "rx/Observable.h"
#include "rx/detail/SubjectCore.h"
#include "rx/detail/SubjectSurface.h"

namespace rx {

// Keeps the values (all, or the last `bufferSize`) and replays them to each new
// subscriber, followed by the end once the subject has ended. Main thread only.
template <class T>
class ReplaySubject : public detail::SubjectSurface<ReplaySubject<T>, T> {
public:
    explicit ReplaySubject(std::size_t bufferSize = std::numeric_limits<std::size_t>::max())
        : _core(std::make_shared<Core>()) {
        _core->bufferSize = bufferSize;
    }

    void OnNext(const T& value) const {
        const bool running = _core->list->IfRunning([&] {
            if (_core->bufferSize == 0) return;
            if (_core->buffer.size() == _core->bufferSize) _core->buffer.pop_front();
            _core->buffer.push_back(value);
        });
        if (running) _core->list->Next(value);
    }
    void OnError(std::exception_ptr error) const { _core->list->End(detail::SubjectCore<T>::NonNull(error)); }
    void OnCompleted() const { _core->list->End(nullptr); }

    // A new subscriber is added first, then hears the buffer; what the subject receives
    // meanwhile (a subscriber feeding it from the replay, or its end) waits and follows
    // the buffer, so nothing is lost and everything arrives in the order it was fed.
    Observable<T> AsObservable() const {
        return Observable<T>([core = _core](const Observer<T>& o) {
            // The copy keeps the replay intact should a subscriber feed the subject.
            const std::deque<T> replay = core->list->Locked([&] { return core->buffer; });
            if (replay.empty()) return core->list->Subscribe(o);
            struct Held {
                bool replaying = true;
                std::deque<T> values;
                bool ended = false;
                std::exception_ptr error;
            };
            auto held = std::make_shared<Held>();
            Disposable subscription = core->list->Subscribe(Observer<T>(
                [o, held](const T& v) {
                    if (held->replaying)
                        held->values.push_back(v);
                    else
                        o.OnNext(v);
                },
                [o, held](std::exception_ptr e) {
                    if (!held->replaying) return o.OnError(e);
                    held->ended = true;
                    held->error = e;
                },
                [o, held] {
                    if (!held->replaying) return o.OnCompleted();
                    held->ended = true;
                }));
            try {
                for (const auto& v : replay) {
                    if (o.IsStopped()) break;
                    o.OnNext(v);
                }
                while (!held->values.empty() && !o.IsStopped()) {
                    T v = std::move(held->values.front());
                    held->values.pop_front();
                    o.OnNext(v);
                }
            } catch (...) {
                // The caller gets no handle from a throwing Subscribe: undo it here.
                subscription.Dispose();
                throw;
            }
            held->replaying = false;
            if (held->ended) {
                if (held->error)
                    o.OnError(held->error);
                else
                    o.OnCompleted();
            }
            return subscription;
        });
    }

private:
    friend class detail::SubjectSurface<ReplaySubject<T>, T>;
    detail::SubjectCore<T>& Observers() const { return *_core->list; }

    struct Core {
        std::shared_ptr<detail::SubjectCore<T>> list = std::make_shared<detail::SubjectCore<T>>();
        std::deque<T> buffer;  // guarded by the list's lock
        std::size_t bufferSize = 0;
    };
    std::shared_ptr<Core> _core;
};

}  // namespace rx
