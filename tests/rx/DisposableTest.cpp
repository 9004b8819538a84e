#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "rx/CompositeDisposable.h"
#include "rx/SerialDisposable.h"
#include "rx/Subject.h"

namespace rx::test {
namespace {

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

TEST(CompositeDisposable, ClearDisposesAndStaysUsable) {
    int count = 0;
    CompositeDisposable set;
    set.Add(Counting(count));
    set.Add(Counting(count));
    set.Clear();
    EXPECT_EQ(count, 2);
    EXPECT_EQ(set.Count(), 0u);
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
    EXPECT_FALSE(set.Remove(da));
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(set.Count(), 1u);
}

TEST(CompositeDisposable, MemberThatAddsDuringDisposalIsDisposedToo) {
    int count = 0;
    CompositeDisposable set;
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
    EXPECT_LT(set.Count(), 100u);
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
    serial.Set(Counting(c));
    EXPECT_EQ(c, 1);
    EXPECT_TRUE(serial.IsDisposed());
}

}  // namespace
}  // namespace rx::test
