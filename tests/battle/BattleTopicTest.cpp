/*
 * Checks how a battle topic subscribes, delivers batches and ends, against a scripted WAMP peer.
 * Each test joins through the fixture, reads the request id out of the SUBSCRIBE the peer
 * received, and confirms it by hand with a raw message carrying a subscription id. The topic's
 * three handlers write into one shared log, so the order of calls can be compared as text, while
 * unsubscribes are counted on the peer's side.
 */
#include "battle/BattleTopic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/MainServerService.h"
#include "support/ServerHarness.h"
#include "support/TestHost.h"

namespace {

// The battle's topic against a scripted peer that answers a subscription only when the test
// says so.
class BattleTopicTest : public ::testing::Test {
protected:
    BattleTopicTest() : server(host) {
        // UNSUBSCRIBE (34) is answered with UNSUBSCRIBED (35) by the script. SUBSCRIBE (32) gets
        // no scripted answer, which lets a test act while the subscription is still pending.
        server.Peer().On(34, {test_support::FakeWampPeer::Action::Send("[35,{id}]")});
    }

    std::shared_ptr<BattleTopic> Join() {
        return BattleTopic::Join(
            "b-7", [this](MEventsResponse batch) { log.push_back("batch " + std::to_string(batch.AnimationAtoms.size())); },
            [this] { log.push_back("subscribed"); },
            [this](std::exception_ptr) { log.push_back("failed"); });
    }
    // The request id of the n-th SUBSCRIBE the peer received.
    std::string SubscribeRequest(std::size_t n = 0) {
        EXPECT_TRUE(server.WaitFor([&] { return server.Peer().Messages(32).size() > n; }));
        return boost::json::serialize(server.Peer().Messages(32)[n][1]);
    }
    std::size_t Unsubscribes() { return server.Peer().Messages(34).size(); }

    engine::testing::TestHost host;
    ServerHarness server;
    std::vector<std::string> log;
};

TEST_F(BattleTopicTest, ATopicLeftBeforeTheServerConfirmedIsUnsubscribedOnceTheConfirmationArrives) {
    auto topic = Join();
    const std::string request = SubscribeRequest();
    EXPECT_EQ(topic->Topic(), "battle.b-7");
    topic->Leave();
    ASSERT_TRUE(server.Sync());
    EXPECT_EQ(Unsubscribes(), 0u) << "nothing to unsubscribe yet";

    topic.reset();  // the scene is gone; the pending subscription still ends
    server.Peer().Send("[33," + request + ",501]");
    ASSERT_TRUE(server.WaitFor([&] { return Unsubscribes() == 1; }));
    EXPECT_EQ(server.Peer().Messages(34)[0][2], 501);
    // An event (36) for the subscription just ended. Had it been delivered, its empty atom list
    // would have logged "batch 0".
    server.Peer().Send("[36,501,9,{},[[]]]");
    ASSERT_TRUE(server.Sync());
    EXPECT_EQ(Unsubscribes(), 1u);
    EXPECT_TRUE(log.empty()) << "no handler runs after the leave";
}

TEST_F(BattleTopicTest, EveryWayOutUnsubscribesOnceAndABadBatchIsOneFailure) {
    struct Case {
        const char* name;
        std::vector<std::string> events;  // sent after the confirmation
        int leaves;
        std::vector<std::string> log;
    };
    const std::vector<Case> cases = {
        {"left twice", {"[[]]"}, 2, {"subscribed", "batch 0"}},
        {"a batch that is not a list, then left",
         {"[[{\"atom\":\"Turn\",\"player\":1,\"mana\":1,\"mana_max\":2}]]", "[{}]", "[[]]"}, 1,
         {"subscribed", "batch 1", "failed"}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        log.clear();
        // The peer keeps its messages across the cases, so unsubscribes are compared with this
        // starting count, and case i reads the i-th SUBSCRIBE.
        const std::size_t before = Unsubscribes();
        auto topic = Join();
        const std::string id = std::to_string(600 + i);
        server.Peer().Send("[33," + SubscribeRequest(i) + "," + id + "]");
        ASSERT_TRUE(server.WaitFor([&] { return topic->IsSubscribed(); }));
        // In the second case the one-atom list gives "batch 1" and the bare object gives "failed";
        // the empty list sent after it must not add "batch 0".
        for (std::size_t e = 0; e < c.events.size(); ++e)
            server.Peer().Send("[36," + id + "," + std::to_string(e + 1) + ",{}," + c.events[e] + "]");
        ASSERT_TRUE(server.Sync());
        for (int l = 0; l < c.leaves; ++l) topic->Leave();
        ASSERT_TRUE(server.WaitFor([&] { return Unsubscribes() == before + 1; }));
        ASSERT_TRUE(server.Sync());
        EXPECT_EQ(Unsubscribes(), before + 1);
        EXPECT_EQ(log, c.log);
    }
}

// The server refuses the unsubscribe: the leave reports the refusal, not the stream's end
// the session gives first. The session holds the topic no more, so a leave tried again has
// nothing to unsubscribe and is done at once.
TEST_F(BattleTopicTest, ARefusedUnsubscribeFailsTheLeaveAndTheNextLeaveIsDoneAtOnce) {
    // Takes the place of the fixture's answer to 34 with a WAMP ERROR (8) for that request.
    server.Peer().On(
        34, {test_support::FakeWampPeer::Action::Send(R"([8,34,{id},{},"wamp.error.not_authorized"])")});
    auto topic = Join();
    server.Peer().Send("[33," + SubscribeRequest() + ",701]");
    ASSERT_TRUE(server.WaitFor([&] { return topic->IsSubscribed(); }));

    std::vector<std::string> outcomes;
    const auto leave = [&] {
        return topic->LeaveConfirmed().Subscribe([&](rx::Unit) { outcomes.push_back("left"); },
                                                 [&](std::exception_ptr) { outcomes.push_back("failed"); });
    };
    auto first = leave();
    ASSERT_TRUE(server.WaitFor([&] { return !outcomes.empty(); }));
    ASSERT_TRUE(server.Sync());
    EXPECT_EQ(outcomes, std::vector<std::string>{"failed"});
    EXPECT_EQ(Unsubscribes(), 1u);

    // The outcome is checked without waiting, since "left" must come during the Subscribe call
    // itself. The log holding just "subscribed" also shows that the refusal goes to the leave's
    // subscriber and not to the topic's failure handler.
    auto second = leave();
    EXPECT_EQ(outcomes, (std::vector<std::string>{"failed", "left"}));
    ASSERT_TRUE(server.Sync());
    EXPECT_EQ(Unsubscribes(), 1u);
    EXPECT_EQ(log, std::vector<std::string>{"subscribed"});
}

}  // namespace
