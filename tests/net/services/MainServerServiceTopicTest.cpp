/*
 * Checks topic subscriptions of the main service, from the SUBSCRIBE message to the end of the
 * stream. A fake WAMP peer answers from scripts set in the fixture and pushes events on request,
 * while each test records what the service delivers to its subscriber. Since the messages cross a
 * real connection, tests wait for a condition before they check results. The cases cover normal
 * delivery, a custom parser, a refusal, a lost or stopped service, and a stop made from inside a
 * callback.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "net/MainServerService.h"
#include "net/api/ParseException.h"
#include "net/api/RecordJsonConversion.h"
#include "net/services/ServiceTestSupport.h"

namespace json = boost::json;

// Type is filled from the JSON key "type", so {"type":"MailChanges"} gives Type equal to
// "MailChanges".
struct TopicEventResponse : BaseResponse {
    // clang-format off
    KESTROM_DERIVED_RECORD(TopicEventResponse, BaseResponse,
        (std::string, Type, "type"))
    // clang-format on
};
KESTROM_RECORD_CONVERSIONS(TopicEventResponse)

namespace {

using namespace services_test;

class MainServerServiceTopicTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        // SUBSCRIBE (32) is answered by SUBSCRIBED (33) with subscription id 5005, and UNSUBSCRIBE
        // (34) by UNSUBSCRIBED (35).
        peer.On(32, {Action::Send("[33,{id},5005]")});
        peer.On(34, {Action::Send("[35,{id}]")});
        Connect();
    }
    // The payload is pasted in as the event's list of positional arguments, so it must be a JSON
    // array. Event("[[1,2,3]]") sends [36,5005,1,{},[[1,2,3]]], and the subscriber's parser gets
    // [1,2,3]. The id 5005 has to match the one given out in SetUp.
    void Event(const std::string& payload) { peer.Send("[36,5005,1,{}," + payload + "]"); }
};

TEST_F(MainServerServiceTopicTest, EventsOfATopicArriveAsRecordsUntilUnsubscribed) {
    bool subscribed = false;
    auto events =
        Record(Service().Subscribe<TopicEventResponse>("player.42", nullptr, [&] { subscribed = true; }));
    ASSERT_TRUE(WaitFor([&] { return subscribed; }));
    ASSERT_EQ(peer.Messages(32).size(), 1u);
    // Element 3 of a SUBSCRIBE is the topic URI: the settings' prefix and version go in front of
    // the short name given by the caller.
    EXPECT_EQ(peer.Messages(32)[0][3].as_string(), "qox.v000001.player.42");

    // Events are not answers: a code in them is not looked at.
    Event(R"([{"type":"MailChanges"}])");
    Event(R"([{"type":"QuestsChanges","code":2,"error":"ignored"}])");
    ASSERT_TRUE(WaitFor([&] { return events->values.size() == 2; }));
    EXPECT_EQ(events->values[0].Type, "MailChanges");
    EXPECT_EQ(events->values[1].Type, "QuestsChanges");

    auto unsubscribed = Record(Service().Unsubscribe("player.42"));
    // Unsubscribing ends two streams: its own, and that of the events, which completes instead of
    // failing.
    ASSERT_TRUE(WaitFor([&] { return unsubscribed->Ended() && events->Ended(); }));
    EXPECT_TRUE(unsubscribed->completed) << Message(unsubscribed->error);
    EXPECT_TRUE(events->completed);
    // UNSUBSCRIBE names the subscription by the id the peer gave out, not by its topic.
    EXPECT_EQ(peer.Messages(34)[0][2].as_int64(), 5005);
    EXPECT_FALSE(events->offMainThread);
}

// The battle, the chat and the player's events learn that their topic is gone.
TEST_F(MainServerServiceTopicTest, ATopicStreamFailsWhenTheServiceStopsOrTheConnectionDrops) {
    struct Case {
        const char* name;
        std::function<void()> end;
        std::string error;
    };
    // Both ends give the same "Close session: " prefix, followed by the text passed to Stop or by
    // the close reason. The code 1001 does not appear in the error.
    const std::vector<Case> cases = {
        {"stopped", [] { Service().Stop("leaving"); }, "Close session: leaving"},
        {"closed by the server", [&] { peer.Do({Action::CloseWith(1001, "going away")}); },
         "Close session: going away"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // The first case runs on the connection made in SetUp and leaves the service stopped, so
        // the second needs a new one.
        if (Service().Status() != ServiceStatus::Ready) Connect();
        bool subscribed = false;
        auto events =
            Record(Service().Subscribe<TopicEventResponse>("chat.7", nullptr, [&] { subscribed = true; }));
        ASSERT_TRUE(WaitFor([&] { return subscribed; }));
        test.end();
        ASSERT_TRUE(WaitFor([&] { return events->Ended(); }));
        EXPECT_EQ(Message(events->error), test.error);
        EXPECT_EQ(Service().Status(), ServiceStatus::Stopped);
        EXPECT_FALSE(events->offMainThread);
    }
}

TEST_F(MainServerServiceTopicTest, AGivenParserConvertsAndItsFailureEndsTheStream) {
    auto battle = Record(Service().Subscribe<int>("battle.b-1", [](const json::value& payload) {
        if (!payload.is_array()) throw ParseException("atoms expected");
        return static_cast<int>(payload.as_array().size());
    }));
    ASSERT_TRUE(peer.WaitFor([&] { return peer.Messages(32).size() == 1; }));
    EXPECT_EQ(peer.Messages(32)[0][3].as_string(), "qox.v000001.battle.b-1");

    Event(R"([[1,2,3]])");
    Event(R"([{"not":"atoms"}])");
    Event(R"([[4]])");
    ASSERT_TRUE(WaitFor([&] { return battle->Ended(); }));
    // [1,2,3] converts to its size, 3. The object makes the parser throw, which ends the stream,
    // so [4] never adds a 1.
    EXPECT_EQ(battle->values, std::vector<int>{3});
    EXPECT_EQ(Message(battle->error), "atoms expected");
}

TEST_F(MainServerServiceTopicTest, ARefusedSubscriptionFailsTheStream) {
    // Takes the place of the answer set in SetUp. In this ERROR (8) reply the stream's message
    // comes from the first argument, "not yours", and not from the error URI.
    peer.On(32, {Action::Send(R"([8,32,{id},{},"wamp.error.not_authorized",["not yours"]])")});
    bool subscribed = false;
    auto chat =
        Record(Service().Subscribe<TopicEventResponse>("chat.9", nullptr, [&] { subscribed = true; }));
    ASSERT_TRUE(WaitFor([&] { return chat->Ended(); }));
    EXPECT_EQ(Message(chat->error), "not yours");
    EXPECT_FALSE(subscribed);
}

TEST_F(MainServerServiceTopicTest, AListenerMayStopTheServiceFromInsideTheTopicsNotifications) {
    enum class StopAt { Subscribed, Event };
    for (StopAt at : {StopAt::Subscribed, StopAt::Event}) {
        SCOPED_TRACE(at == StopAt::Subscribed ? "subscribed" : "event");
        if (Service().Status() != ServiceStatus::Ready) Connect();
        bool confirmed = false;
        bool stopped = false;
        auto stop = [&] {
            stopped = true;
            Service().Stop("");
        };
        auto events = Record(Service().Subscribe<TopicEventResponse>(
            "player.42",
            [&](const json::value& payload) {
                // The service is already stopped when this parser goes on to return its record, so
                // delivery has to cope with a session that ended halfway through.
                if (at == StopAt::Event) stop();
                return RecordJson::FromJson<TopicEventResponse>(payload);
            },
            [&] {
                confirmed = true;
                if (at == StopAt::Subscribed) stop();
            }));
        ASSERT_TRUE(WaitFor([&] { return confirmed; }));
        // When the stop came with the confirmation, the session is already over and no event is
        // sent.
        if (at == StopAt::Event) Event(R"([{"type":"MailChanges"}])");
        ASSERT_TRUE(WaitFor([&] { return stopped; }));
        EXPECT_EQ(Service().Status(), ServiceStatus::Stopped);
    }
    // A stop from inside a callback must leave the service able to start again.
    Connect();
    EXPECT_EQ(Service().Status(), ServiceStatus::Ready);
}

}  // namespace
