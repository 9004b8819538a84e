#include <gtest/gtest.h>

#include "engine/core/detail/OwnedDisposables.h"
#include "rx/Observable.h"
#include "rx/Subject.h"

namespace engine::detail {
namespace {

// The set behind an object's AddTo: subscriptions that end on their own leave it, so a
// long-lived object does not collect them.
TEST(OwnedDisposables, DropsSubscriptionsThatEndedByThemselves) {
    OwnedDisposables owned;
    for (int i = 0; i < 1000; ++i) {
        rx::Subject<int> subject;
        owned.Add(subject.Subscribe([](int) {}));
        subject.OnCompleted();
        owned.Add(rx::Observable<int>::Return(i).Subscribe([](int) {}));
    }
    EXPECT_LT(owned.Count(), 40u);
    rx::Subject<int> kept;
    owned.Add(kept.Subscribe([](int) {}));
    owned.DisposeAll();
    EXPECT_FALSE(kept.HasObservers());
}

}  // namespace
}  // namespace engine::detail
