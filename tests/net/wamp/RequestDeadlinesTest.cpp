/*
 * Checks request time-outs on a virtual clock. The fixture keeps the current ticket of each id;
 * the deadlines look it up through one callback and report expiries through the other, so a
 * stopped or restarted request is not reported by its older deadline.
 */
#include "net/wamp/RequestDeadlines.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "support/TestHost.h"

namespace {

using engine::testing::EngineTest;
using engine::testing::VirtualSeconds;
using Ticket = Wamp::RequestDeadlines::Ticket;

// Requests by id with the ticket each holds, as a session keeps them.
class DeadlinesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        deadlines = std::make_unique<Wamp::RequestDeadlines>(
            [this](std::int32_t id) {
                // Ticket 0 stands for an id that holds none.
                auto found = tickets.find(id);
                return found == tickets.end() ? Ticket{0} : found->second;
            },
            [this](std::int32_t id) {
                expired.push_back(id);
                if (onExpired) onExpired(id);
            });
    }
    void TearDown() override {
        // Goes first, while the engine that runs its timer still exists.
        deadlines.reset();
        EngineTest::TearDown();
    }

    // A restart overwrites the ticket without stopping the older deadline.
    void Start(std::int32_t id, double seconds) { tickets[id] = deadlines->Start(id, seconds); }
    void Stop(std::int32_t id) {
        deadlines->Stop(tickets[id]);
        tickets.erase(id);
    }

    std::map<std::int32_t, Ticket> tickets;
    std::vector<std::int32_t> expired;
    std::function<void(std::int32_t)> onExpired;
    std::unique_ptr<Wamp::RequestDeadlines> deadlines;
};

TEST_F(DeadlinesTest, EachRunningDeadlineExpiresOnceAtItsTimeAndStoppedOnesNever) {
    Start(1, 10);
    Start(2, 4);  // a shorter time-out set meanwhile comes first
    Start(3, 10);
    Start(4, 6);
    Stop(3);
    RunFor(VirtualSeconds{3.9});
    EXPECT_TRUE(expired.empty());
    RunFor(VirtualSeconds{0.2});
    EXPECT_EQ(expired, std::vector<std::int32_t>{2});
    Start(1, 1);  // restarted: only the new deadline counts
    RunFor(VirtualSeconds{10});
    // The restart of 1 happens at 4.1, so it is due at 5.1, ahead of 4 at 6. Its first deadline at
    // 10 passes silently.
    EXPECT_EQ(expired, (std::vector<std::int32_t>{2, 1, 4}));
    EXPECT_EQ(deadlines->Held(), 0u);
    EXPECT_EQ(TheEngine().HeldTimerCount(), 0u);
}

TEST_F(DeadlinesTest, AnExpiryMayStopOrRestartOthersAndMayDestroyTheDeadlines) {
    for (int i = 1; i <= 3; ++i) Start(i, 5);
    onExpired = [this](std::int32_t id) {
        tickets.erase(id);
        // All three are due at 5. Request 1 stops 2 before its turn, and 3 runs again for another
        // 5 seconds.
        if (id == 1) Stop(2);
        if (id == 3) Start(3, 5);
    };
    RunFor(VirtualSeconds{5.5});
    EXPECT_EQ(expired, (std::vector<std::int32_t>{1, 3}));
    RunFor(VirtualSeconds{5});
    EXPECT_EQ(expired, (std::vector<std::int32_t>{1, 3, 3}));

    Start(7, 1);
    Start(8, 1);
    // Request 7 destroys the deadlines from inside its own expiry, so 8 is not reported and the
    // total is 3 + 1 = 4.
    onExpired = [this](std::int32_t) { deadlines.reset(); };
    RunFor(VirtualSeconds{2});
    EXPECT_EQ(expired.back(), 7);
    EXPECT_EQ(expired.size(), 4u);
}

TEST_F(DeadlinesTest, StoppedDeadlinesDoNotPileUpWhileTheClockStandsStill) {
    std::size_t mostHeld = 0;
    std::int32_t id = 0;
    Start(0, 10);  // one that stays running in front of all the others
    for (int round = 0; round < 100; ++round) {
        for (int i = 0; i < 50; ++i) Start(++id, 10);
        for (int i = id - 49; i <= id; ++i) Stop(i);
        mostHeld = std::max(mostHeld, deadlines->Held());
    }
    EXPECT_EQ(deadlines->Count(), 1u);
    // 5000 deadlines come and go while no time passes, so stopped ones must be dropped without
    // waiting for their time.
    EXPECT_LE(mostHeld, 200u);
    RunFor(VirtualSeconds{11});
    EXPECT_EQ(expired, std::vector<std::int32_t>{0});
}

}  // namespace
