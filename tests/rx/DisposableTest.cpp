/*
 * Checks the handles that undo things: the plain Disposable, the set that owns many and the serial
 * one that holds a single current handle. Most tests count how often an action runs, since
 * disposing twice, late or from inside another disposal must still run it once. Others watch a
 * token through a weak pointer to prove that captured data is freed, or ask a subject whether it
 * still has observers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "rx/CompositeDisposable.h"
#include "rx/Observable.h"
#include "rx/SerialDisposable.h"
#include "rx/Subject.h"

namespace rx::test {
namespace {

// The action writes through a reference, so the counter must outlive any handle that may still
// run; the tests declare it before the set that disposes on destruction.
Disposable Counting(int& count) {
    return Disposable::Create([&count] { ++count; });
}

TEST(Disposable, RunsOnceAndCopiesShareState) {
    int count = 0;
    Disposable d = Counting(count);
    Disposable copy = d;
    copy.Dispose();
    d.Dispose();
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(d.IsDisposed());
    EXPECT_TRUE(d == copy);
    Disposable none;
    none.Dispose();  // an unset handle is harmless
    EXPECT_TRUE(none.IsEmpty());
}

TEST(Disposable, ActionGivenAsStdFunctionRunsOnce) {
    int count = 0;
    Disposable d = Disposable::Create(std::function<void()>([&count] { ++count; }));
    d.Dispose();
    d.Dispose();
    EXPECT_EQ(count, 1);
    // Calling an empty std::function would throw, so disposal has to skip it. The handle still
    // counts as set, unlike a default-constructed one.
    Disposable none = Disposable::Create(std::function<void()>());
    EXPECT_FALSE(none.IsEmpty());
    none.Dispose();
    EXPECT_TRUE(none.IsDisposed());
}

// The action may destroy the only handle it is called through; what it holds is let go
// once it has run.
TEST(Disposable, ActionMayDropTheLastHandle) {
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watch = token;
    auto owner = std::make_unique<Disposable>();
    bool ran = false;
    *owner = Disposable::Create([&owner, &ran, token] {
        // Destroys the handle while its Dispose is running. The next line still uses a captured
        // reference, so the action must be kept alive until it returns.
        owner.reset();
        ran = true;
    });
    // Leaves the action's copy as the last owner, so the token expires exactly when the action is
    // destroyed.
    token.reset();
    owner->Dispose();
    EXPECT_TRUE(ran);
    EXPECT_EQ(owner, nullptr);
    EXPECT_TRUE(watch.expired());
}

// The handle owns what undoes the subscription, not the callbacks: a source that lets go
// of its observer frees them, and the handle still undoes the subscription.
TEST(Disposable, SubscriptionHandleDoesNotKeepTheCallbacks) {
    int undone = 0;
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watch = token;
    // This source ignores its observer, so after Subscribe nothing but the handle could keep the
    // callback and its token alive.
    Disposable handle = Observable<int>::Create([&undone](const Observer<int>&) {
                            return Disposable::Create([&undone] { ++undone; });
                        }).Subscribe([token](int) {});
    token.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(handle.IsDisposed());
    handle.Dispose();
    EXPECT_EQ(undone, 1);
    EXPECT_TRUE(handle.IsDisposed());
}

TEST(Disposable, CallbackHoldingItsOwnHandleMakesNoCycle) {
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watch = token;
    {
        Subject<int> subject;
        // The callback holds the handle and the subject holds the callback. If the handle held the
        // callback too, the ring would outlive the subject and the token would never expire.
        auto self = std::make_shared<Disposable>();
        *self = subject.Subscribe([self, token](int) { self->Dispose(); });
        token.reset();
        EXPECT_FALSE(watch.expired());
    }
    EXPECT_TRUE(watch.expired());
}

TEST(CompositeDisposable, ClearDisposesAndStaysUsable) {
    int count = 0;
    CompositeDisposable set;
    set.Add(Counting(count));
    set.Add(Counting(count));
    set.Clear();
    EXPECT_EQ(count, 2);
    EXPECT_EQ(set.Count(), 0u);
    // Clear leaves the set open, so this member stays untouched until Dispose brings the count
    // from 2 to 3.
    set.Add(Counting(count));
    EXPECT_EQ(count, 2);
    EXPECT_FALSE(set.IsDisposed());
    set.Dispose();
    EXPECT_EQ(count, 3);
}

TEST(CompositeDisposable, AddAfterDisposeDisposesAtOnce) {
    int count = 0;
    CompositeDisposable set;
    set.Dispose();
    // A closed set cannot keep a member, so it disposes the newcomer instead of dropping it with
    // its action unrun.
    set.Add(Counting(count));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(set.Count(), 0u);
}

TEST(CompositeDisposable, RemoveDisposesOnlyThatMember) {
    int a = 0, b = 0;
    CompositeDisposable set;
    Disposable da = Counting(a);
    set.Add(da);
    set.Add(Counting(b));
    EXPECT_TRUE(set.Remove(da));
    // The handle is no longer a member, so the second call reports false and the action does not
    // run again.
    EXPECT_FALSE(set.Remove(da));
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(set.Count(), 1u);
}

TEST(CompositeDisposable, MemberThatAddsDuringDisposalIsDisposedToo) {
    int count = 0;
    CompositeDisposable set;
    // The action adds to the set while Clear is going through it; the new member must be disposed
    // by that same Clear, not left behind.
    set.Add(Disposable::Create([&] { set.Add(Counting(count)); }));
    set.Clear();
    EXPECT_EQ(count, 1);
    EXPECT_EQ(set.Count(), 0u);
}

TEST(CompositeDisposable, DestructionDisposes) {
    int count = 0;
    {
        CompositeDisposable set;
        set.Add(Counting(count));
    }
    EXPECT_EQ(count, 1);
}

TEST(CompositeDisposable, IsAnOwnerForAddTo) {
    Subject<int> subject;
    CompositeDisposable owner;
    subject.Subscribe([](int) {}).AddTo(owner);
    // The free function must register with the owner just as the member form does.
    AddTo(subject.Subscribe([](int) {}), owner);
    EXPECT_EQ(owner.Count(), 2u);
    owner.Dispose();
    EXPECT_FALSE(subject.HasObservers());
}

TEST(CompositeDisposable, LongLivedSetDropsEndedMembers) {
    CompositeDisposable set;
    for (int i = 0; i < 1000; ++i) {
        Disposable d = Disposable::Create([] {});
        set.Add(d);
        d.Dispose();
    }
    // The bound is loose because ended members need not be dropped at once; what matters is that
    // the set does not grow to 1000.
    EXPECT_LT(set.Count(), 100u);
}

TEST(Disposable, HandleOfAnEndedSubscriptionReadsAsDisposed) {
    Subject<int> subject;
    Disposable live = subject.Subscribe([](int) {});
    // Return completes during Subscribe, so the handle is already ended when the caller gets it.
    Disposable cold = Observable<int>::Return(1).Subscribe([](int) {});
    EXPECT_TRUE(cold.IsDisposed());
    EXPECT_FALSE(live.IsDisposed());
    subject.OnCompleted();
    EXPECT_TRUE(live.IsDisposed());
}

// Subscriptions that end on their own, while held by the set or before it gets them.
TEST(CompositeDisposable, DropsSubscriptionsThatEndedByThemselves) {
    CompositeDisposable set;
    for (int i = 0; i < 1000; ++i) {
        Subject<int> subject;
        set.Add(subject.Subscribe([](int) {}));
        subject.OnCompleted();
        set.Add(Observable<int>::Return(i).Subscribe([](int) {}));
    }
    // Of the 2000 handles added, half ended while in the set and half before they were added.
    EXPECT_LT(set.Count(), 40u);
    Subject<int> kept;
    // Dropping ended members must not affect live ones: this subscription has to be reached by
    // Dispose.
    kept.Subscribe([](int) {}).AddTo(set);
    set.Dispose();
    EXPECT_FALSE(kept.HasObservers());
}

TEST(SerialDisposable, ReplacingDisposesThePrevious) {
    int a = 0, b = 0;
    SerialDisposable serial;
    serial.Set(Counting(a));
    Disposable db = Counting(b);
    serial.Set(db);
    EXPECT_EQ(a, 1);
    serial.Set(db);  // the same handle again is not disposed
    EXPECT_EQ(b, 0);
    serial.Dispose();
    EXPECT_EQ(b, 1);
    int c = 0;
    // After Dispose a new handle is disposed on arrival, so c goes straight to 1.
    serial.Set(Counting(c));
    EXPECT_EQ(c, 1);
    EXPECT_TRUE(serial.IsDisposed());
}

}  // namespace
}  // namespace rx::test
