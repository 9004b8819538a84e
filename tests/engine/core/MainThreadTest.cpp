#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Time.h"
#include "rx/MainThreadScheduler.h"
#include "support/TestHost.h"

namespace engine::testing {
namespace {

using MainThreadTest = EngineTest;

TEST_F(MainThreadTest, WorkPostedFromOtherThreadsRunsOnTheMainThreadInOrder) {
    constexpr int PerThread = 500;
    std::vector<int> seen[2];
    std::atomic<int> offMain{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t)
        threads.emplace_back([&, t] {
            if (!rx::MainThread().IsMainThread()) ++offMain;
            for (int i = 0; i < PerThread; ++i)
                rx::MainThread().Post([&, t, i] {
                    EXPECT_TRUE(rx::MainThread().IsMainThread());
                    seen[t].push_back(i);
                });
        });
    for (auto& thread : threads) thread.join();
    ASSERT_TRUE(WaitFor([&] { return seen[0].size() + seen[1].size() == 2 * PerThread; }, {5.0}));
    EXPECT_EQ(offMain.load(), 2);
    for (const auto& list : seen)
        for (int i = 0; i < PerThread; ++i) EXPECT_EQ(list[static_cast<std::size_t>(i)], i);
}

TEST_F(MainThreadTest, WaitingForAnotherThreadKeepsVirtualTimeFrozen) {
    bool timedOut = false;
    bool answered = false;
    TheEngine().Schedule(15.0, rx::TimeKind::Scaled, [&] { timedOut = true; });
    std::thread worker([queue = TheEngine().Queue(), &answered] {
        // Real time passes here, as for a loopback answer; the virtual clock must not.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        queue->Post([&answered] { answered = true; });
    });
    EXPECT_TRUE(WaitFor([&] { return answered; }, {5.0}));
    worker.join();
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(Time::timeAsDouble(), 0.0);
}

// The engine closes its queue when it goes; a thread still holding the queue then posts
// into nothing.
TEST_F(MainThreadTest, PostingToAClosedQueueIsDropped) {
    auto queue = TheEngine().Queue();
    bool ran = false;
    queue->Close();
    queue->Post([&] { ran = true; });
    RunFrames(1);
    EXPECT_FALSE(ran);
}

// Only the first post of a batch wakes the waiting main thread: no post may be lost,
// whether it comes while the main thread waits, before it waits, or in a burst.
TEST_F(MainThreadTest, AWaitEndsWithTheFirstPostAndOneDrainTakesTheBatch) {
    MainThreadQueue queue;
    const auto far = [] { return std::chrono::steady_clock::now() + std::chrono::seconds(20); };
    for (int round = 0; round < 200; ++round) {
        std::atomic<bool> waiting{false};
        std::thread poster([&] {
            while (!waiting.load()) std::this_thread::yield();
            for (int i = 0; i < 50; ++i) queue.Post([] {});
        });
        waiting.store(true);
        ASSERT_TRUE(queue.WaitForWork(far())) << "round " << round;
        poster.join();
        EXPECT_EQ(queue.Drain(), 50);
    }
    queue.Post([] {});
    EXPECT_TRUE(queue.WaitForWork(far()));  // work already waiting: no wait at all
    EXPECT_EQ(queue.Drain(), 1);
    EXPECT_FALSE(queue.WaitForWork(std::chrono::steady_clock::now() + std::chrono::milliseconds(1)));
}

}  // namespace
}  // namespace engine::testing
