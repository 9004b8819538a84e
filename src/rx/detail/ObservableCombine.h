/*
 * Builds one result stream out of several sources, with the work put off until somebody
 * subscribes. An operator's lambda then creates fresh shared state, subscribes to the sources in
 * order and returns a handle that disposes them; Concat leaves the sequencing to a ConcatRun. The
 * source callbacks hold that state and the downstream observer, and decide from it when to deliver
 * and when to end. A source may notify while it is still being subscribed, so counters and slots
 * are set up first and an early end is checked before the next source is subscribed.
 */
#pragma once

// Operators over several streams of one kind (free functions) and the pairing members
// of rx::Observable. Included by rx/Observable.h only.

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "rx/CompositeDisposable.h"
#include "rx/detail/ConcatRun.h"

namespace rx {

// The values of every stream as they come; ends when all ended, or at the first error.
template <class T>
Observable<T> Merge(std::vector<Observable<T>> sources) {
    return Observable<T>([sources = std::move(sources)](const Observer<T>& o) {
        if (sources.empty()) {
            o.OnCompleted();
            return Disposable::Empty();
        }
        auto subscriptions = std::make_shared<CompositeDisposable>();
        // Holds the full count before the first Subscribe, because a source may complete inside
        // it. With three sources the first to complete leaves 2; a count raised while subscribing
        // would go from 1 to 0 there and end the result early.
        auto remaining = std::make_shared<std::size_t>(sources.size());
        for (const auto& source : sources) {
            // A source that fails inside its own Subscribe has already ended the result, so the
            // sources after it are not subscribed at all.
            if (o.IsStopped()) break;
            subscriptions->Add(source.Subscribe(Observer<T>([o](const T& v) { o.OnNext(v); },
                                                            [o](std::exception_ptr e) { o.OnError(e); },
                                                            [o, remaining] {
                                                                if (--*remaining == 0) o.OnCompleted();
                                                            })));
        }
        return detail::DisposeAllOf(subscriptions);
    });
}

// Each stream after the previous one completed. Subscribing takes constant stack depth
// however long the list is.
template <class T>
Observable<T> Concat(std::vector<Observable<T>> sources) {
    // Moved once into shared const storage: all subscriptions read the same vector, while each
    // gets its own ConcatRun and so starts from the beginning.
    auto list = std::make_shared<const std::vector<Observable<T>>>(std::move(sources));
    return Observable<T>([list](const Observer<T>& o) {
        auto run = std::make_shared<detail::ConcatRun<T>>(list);
        run->Advance(o);
        return Disposable::Create([run] { run->Dispose(); });
    });
}

// Follows whichever stream notifies first (a value, an error or completion); the others
// are disposed.
template <class T>
Observable<T> Amb(std::vector<Observable<T>> sources) {
    return Observable<T>([sources = std::move(sources)](const Observer<T>& o) {
        if (sources.empty()) {
            o.OnCompleted();
            return Disposable::Empty();
        }
        // Slot i of subscriptions belongs to source i, and winner stays empty until the first
        // notification.
        struct State {
            std::optional<std::size_t> winner;
            std::vector<Disposable> subscriptions;
        };
        auto state = std::make_shared<State>();
        // Sized before any Subscribe, since claim walks all slots even when a source notifies
        // before the later ones are subscribed. Those slots then hold default handles.
        state->subscriptions.resize(sources.size());
        // Returns whether this side may deliver. The first caller becomes the winner for good, and
        // winner is set before the losers are disposed, so a notification set off by that disposal
        // is already turned away.
        auto claim = [state](std::size_t side) {
            if (!state->winner) {
                state->winner = side;
                for (std::size_t i = 0; i < state->subscriptions.size(); ++i)
                    if (i != side) state->subscriptions[i].Dispose();
            }
            return *state->winner == side;
        };
        // Stops as soon as there is a winner. If source 1 of three notifies inside its Subscribe,
        // claim disposes slot 0, the handle of source 1 is still stored on return, and source 2 is
        // never subscribed.
        for (std::size_t side = 0; side < sources.size() && !state->winner; ++side) {
            state->subscriptions[side] = sources[side].Subscribe(Observer<T>(
                [o, claim, side](const T& v) {
                    if (claim(side)) o.OnNext(v);
                },
                [o, claim, side](std::exception_ptr e) {
                    if (claim(side)) o.OnError(e);
                },
                [o, claim, side] {
                    if (claim(side)) o.OnCompleted();
                }));
        }
        return Disposable::Create([state] {
            for (auto& s : state->subscriptions) s.Dispose();
        });
    });
}

// The last value of every stream, in the streams' order, once all completed. A stream
// that completes without a value ends the result without one; the first error fails it.
template <class T>
Observable<std::vector<T>> WhenAll(std::vector<Observable<T>> sources) {
    return Observable<std::vector<T>>([sources = std::move(sources)](const Observer<std::vector<T>>& o) {
        if (sources.empty()) {
            // An empty list counts as all completed and gives one empty vector, whereas Merge and
            // Amb complete without a value.
            o.OnNext({});
            o.OnCompleted();
            return Disposable::Empty();
        }
        // last[i] is overwritten by each value of stream i, so no history is kept. remaining
        // counts the streams that have not yet completed with a value.
        struct State {
            std::vector<std::optional<T>> last;
            std::size_t remaining = 0;
            CompositeDisposable subscriptions;
        };
        auto state = std::make_shared<State>();
        state->last.resize(sources.size());
        state->remaining = sources.size();
        for (std::size_t i = 0; i < sources.size() && !o.IsStopped(); ++i) {
            state->subscriptions.Add(sources[i].Subscribe(Observer<T>(
                [state, i](const T& v) { state->last[i] = v; }, [o](std::exception_ptr e) { o.OnError(e); },
                [o, state, i] {
                    // Returns before the decrement, so remaining can reach zero only when every
                    // slot is filled. The dereference in the loop below relies on that.
                    if (!state->last[i]) {
                        o.OnCompleted();
                        return;
                    }
                    if (--state->remaining > 0) return;
                    std::vector<T> values;
                    values.reserve(state->last.size());
                    for (auto& v : state->last) values.push_back(*v);
                    o.OnNext(values);
                    o.OnCompleted();
                })));
        }
        return Disposable::Create([state] { state->subscriptions.Dispose(); });
    });
}

template <class T>
Observable<T> Observable<T>::Merge(const Observable& other) const {
    return rx::Merge(std::vector<Observable>{*this, other});
}

template <class T>
Observable<T> Observable<T>::Amb(const Observable& other) const {
    return rx::Amb(std::vector<Observable>{*this, other});
}

template <class T>
template <class U, class F>
auto Observable<T>::Zip(const Observable<U>& other, F combine) const
    -> Observable<std::decay_t<std::invoke_result_t<F&, const T&, const U&>>> {
    using R = std::decay_t<std::invoke_result_t<F&, const T&, const U&>>;
    return Observable<R>([left = *this, right = other, combine = std::move(combine)](const Observer<R>& o) {
        // At most one of the two queues holds values at a time: a value is queued only when the
        // other side has none waiting, and otherwise it is paired at once with the oldest one
        // there.
        struct State {
            std::deque<T> lefts;
            std::deque<U> rights;
            bool leftDone = false;
            bool rightDone = false;
            F combine;
            CompositeDisposable subscriptions;
            explicit State(F f) : combine(std::move(f)) {}
        };
        // Copies combine for this subscription. The captured one is const inside this lambda,
        // while the copy in State can be called as F&, the form the result type was computed from.
        auto state = std::make_shared<State>(combine);
        auto emit = [o, state](const T& l, const U& r) {
            // The optional lets R be a type without a default constructor, and stays empty if
            // combine throws.
            std::optional<R> result;
            if (detail::Guarded(o, [&] { result.emplace(std::invoke(state->combine, l, r)); }))
                o.OnNext(*result);
        };
        state->subscriptions.Add(left.Subscribe(Observer<T>(
            [o, state, emit](const T& v) {
                if (state->rights.empty()) {
                    state->lefts.push_back(v);
                    return;
                }
                // Taken off the queue before emit, because the delivery may feed either source
                // again and must not find the same value still waiting.
                U r = std::move(state->rights.front());
                state->rights.pop_front();
                emit(v, r);
                // The right side has ended and its last queued value is now used, so no further
                // pair can form.
                if (state->rights.empty() && state->rightDone) o.OnCompleted();
            },
            [o](std::exception_ptr e) { o.OnError(e); },
            [o, state] {
                state->leftDone = true;
                // Left values still queued can be paired later, so the end then waits for the
                // right side to use them up.
                if (state->lefts.empty()) o.OnCompleted();
            })));
        // The left stream may already have ended the result, for example by completing empty, and
        // then the right one is not needed.
        if (!o.IsStopped()) {
            state->subscriptions.Add(right.Subscribe(Observer<U>(
                [o, state, emit](const U& v) {
                    if (state->lefts.empty()) {
                        state->rights.push_back(v);
                        return;
                    }
                    T l = std::move(state->lefts.front());
                    state->lefts.pop_front();
                    emit(l, v);
                    // If left sends 1 and 2 and completes, both wait in lefts. The first right
                    // value pairs with 1 and leaves one waiting; the second pairs with 2, empties
                    // the queue and completes the result.
                    if (state->lefts.empty() && state->leftDone) o.OnCompleted();
                },
                [o](std::exception_ptr e) { o.OnError(e); },
                [o, state] {
                    state->rightDone = true;
                    if (state->rights.empty()) o.OnCompleted();
                })));
        }
        return Disposable::Create([state] { state->subscriptions.Dispose(); });
    });
}

template <class T>
template <class U, class F>
auto Observable<T>::CombineLatest(const Observable<U>& other, F combine) const
    -> Observable<std::decay_t<std::invoke_result_t<F&, const T&, const U&>>> {
    using R = std::decay_t<std::invoke_result_t<F&, const T&, const U&>>;
    return Observable<R>([left = *this, right = other, combine = std::move(combine)](const Observer<R>& o) {
        // Holds just the newest value of each side, and done counts the sides that ended after
        // having one.
        struct State {
            std::optional<T> left;
            std::optional<U> right;
            int done = 0;
            F combine;
            CompositeDisposable subscriptions;
            explicit State(F f) : combine(std::move(f)) {}
        };
        auto state = std::make_shared<State>(combine);
        auto emit = [o, state] {
            // Nothing is delivered until both sides have a value, so earlier ones are overwritten:
            // left 1, left 2, right 7 gives a single result from 2 and 7.
            if (!state->left || !state->right) return;
            std::optional<R> result;
            if (detail::Guarded(
                    o, [&] { result.emplace(std::invoke(state->combine, *state->left, *state->right)); }))
                o.OnNext(*result);
        };
        // A side that ends without any value means nothing can ever be combined.
        auto finish = [o, state](bool hadValue) {
            // The first side to end with a value makes done 1, and its last value goes on being
            // combined with new ones from the other side. The second makes it 2 and completes the
            // result.
            if (!hadValue || ++state->done == 2) o.OnCompleted();
        };
        state->subscriptions.Add(left.Subscribe(Observer<T>(
            [state, emit](const T& v) {
                state->left = v;
                emit();
            },
            [o](std::exception_ptr e) { o.OnError(e); },
            [state, finish] { finish(state->left.has_value()); })));
        if (!o.IsStopped()) {
            state->subscriptions.Add(right.Subscribe(Observer<U>(
                [state, emit](const U& v) {
                    state->right = v;
                    emit();
                },
                [o](std::exception_ptr e) { o.OnError(e); },
                [state, finish] { finish(state->right.has_value()); })));
        }
        return Disposable::Create([state] { state->subscriptions.Dispose(); });
    });
}

}  // namespace rx
