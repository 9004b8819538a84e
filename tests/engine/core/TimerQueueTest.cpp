#include "engine/core/TimerQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Cancelled timers do not stay held until their due time: a queue where nearly every
// timer is cancelled soon after it is made (a request timer ended by its answer) stays small.
TEST(TimerQueueTest, CancelledTimersAreDroppedLongBeforeTheyAreDue) {
    TimerQueue queue;
    std::vector<int> ran;
    std::vector<rx::Disposable> kept;
    std::size_t mostHeld = 0;
    for (int i = 0; i < 100000; ++i) {
        auto timer = queue.Add(10.0 + i * 1e-3, [&ran, i] { ran.push_back(i); });
        if (i % 1000 == 0)
            kept.push_back(timer);
        else
            timer.Dispose();
        mostHeld = std::max(mostHeld, queue.Held());
    }
    EXPECT_EQ(queue.Count(), 100u);
    EXPECT_LE(mostHeld, 300u);
    // What is left still runs in due order.
    queue.RunDue(1000.0, queue.Made());
    ASSERT_EQ(ran.size(), 100u);
    for (std::size_t k = 0; k < ran.size(); ++k) EXPECT_EQ(ran[k], static_cast<int>(k * 1000));
    EXPECT_EQ(queue.Held(), 0u);
}

// A timer's action may cancel others, so many that the queue compacts while it runs.
TEST(TimerQueueTest, AnActionThatCancelsMostOfTheQueueLeavesTheRestInOrder) {
    TimerQueue queue;
    std::vector<std::string> ran;
    std::vector<rx::Disposable> victims;
    queue.Add(1.0, [&] {
        ran.push_back("first");
        for (auto& victim : victims) victim.Dispose();
    });
    for (int i = 0; i < 200; ++i) victims.push_back(queue.Add(1.0, [&] { ran.push_back("victim"); }));
    queue.Add(1.0, [&] { ran.push_back("second"); });
    queue.Add(2.0, [&] { ran.push_back("third"); });
    queue.RunDue(5.0, queue.Made());
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(queue.Count(), 0u);
}

}  // namespace
}  // namespace engine
