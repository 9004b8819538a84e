/*
 * Checks what subscribers of a property hear: its present value at once, then later changes, and
 * completion once it is disposed. Several tests attach a Recorder and compare its whole line, so a
 * missing, extra or reordered notification fails the check. The two tests that set the property
 * from inside a handler append digits to a string instead.
 */
#include <gtest/gtest.h>

#include <string>

#include "rx/ReactiveProperty.h"
#include "rx/Recorder.h"

namespace rx::test {
namespace {

TEST(ReactiveProperty, SubscriberGetsCurrentValueThenChanges) {
    ReactiveProperty<int> p(3);
    Recorder<int> r;
    r.SubscribeTo(p.AsObservable());
    p.SetValue(4);
    EXPECT_EQ(r.Line(), "3 4");
    EXPECT_EQ(p.Value(), 4);
}

TEST(ReactiveProperty, EqualValueNotifiesOnlyWhenForced) {
    ReactiveProperty<std::string> p("a");
    Recorder<std::string> r;
    r.SubscribeTo(p);
    p.SetValue("a");
    p.SetValue("b");
    p.SetValue("b");
    p.SetValueAndForceNotify("b");
    EXPECT_EQ(r.Line(), "a b b");
}

TEST(ReactiveProperty, DefaultValueAndSharedCopies) {
    ReactiveProperty<int> p;
    ReactiveProperty<int> alias = p;
    ReadOnlyReactiveProperty<int> view = p.AsReadOnly();
    alias.SetValue(9);
    EXPECT_EQ(p.Value(), 9);
    EXPECT_EQ(view.Value(), 9);
    EXPECT_EQ(Record(view.AsObservable().Take(1)), "9 C");
}

TEST(ReactiveProperty, DisposeCompletesSubscribersAndLaterOnes) {
    ReactiveProperty<int> p(1);
    Recorder<int> r;
    r.SubscribeTo(p);
    p.Dispose();
    // Disposal ends the notifications but not the storage: 2 is kept and readable, yet the line
    // stays at "1 C".
    p.SetValue(2);
    EXPECT_EQ(r.Line(), "1 C");
    EXPECT_EQ(p.Value(), 2);
    EXPECT_TRUE(p.IsDisposed());
    EXPECT_EQ(Record(p.AsObservable()), "C");
}

TEST(ReactiveProperty, SettingFromInsideASubscriberIsSeenByAll) {
    ReactiveProperty<int> p(0);
    std::string first, second;
    p.Subscribe([&](int v) {
        first += std::to_string(v);
        // The nested set runs to both subscribers before 1 goes on, so the second hears 0, 2, 1
        // while the property ends at 2.
        if (v == 1) p.SetValue(2);
    });
    p.Subscribe([&](int v) { second += std::to_string(v); });
    p.SetValue(1);
    EXPECT_EQ(first, "012");
    EXPECT_EQ(second, "021");  // each subscriber got each value it was sent, no stale copy
    EXPECT_EQ(p.Value(), 2);
}

TEST(ReactiveProperty, SettingDuringTheFirstDeliveryReachesTheNewSubscriber) {
    ReactiveProperty<int> p(0);
    std::string seen;
    p.Subscribe([&](int v) {
        seen += std::to_string(v);
        if (v == 0) p.SetValue(5);
    });
    EXPECT_EQ(seen, "05");
}

struct NoEquality {
    int v;
};

TEST(ReactiveProperty, TypesWithoutEqualityAlwaysNotify) {
    ReactiveProperty<NoEquality> p(NoEquality{1});
    int count = 0;
    p.Subscribe([&](const NoEquality&) { ++count; });
    // The first call comes from subscribing, the second from this set of equal content.
    p.SetValue(NoEquality{1});
    EXPECT_EQ(count, 2);
}

}  // namespace
}  // namespace rx::test
