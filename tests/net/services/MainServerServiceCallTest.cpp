/*
 * Tests single calls through MainServerService against a fake peer: how the URI and argument
 * object are built, when a CALL is sent, how an answer turns into a record or an exception, and in
 * what order and on which thread results arrive. Tests script the peer's reply for a URI, record
 * the stream from CallFunc, wait until it ends and then inspect the recording or the messages the
 * peer received. Tests of progressive order share one static gate with the conversion of
 * GatedResponse, and reset it before a run so that a later answer can be ready before an earlier
 * one.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "net/MainServerService.h"
#include "net/api/ParseException.h"
#include "net/api/RecordJsonConversion.h"
#include "net/api/ServerErrorException.h"
#include "net/api/ServerMessageException.h"
#include "net/services/ServiceTestSupport.h"

namespace json = boost::json;

// An answer with one value, for checking what a call delivered.
struct ValueResponse : BaseResponse {
    // clang-format off
    KESTROM_DERIVED_RECORD(ValueResponse, BaseResponse,
        (int, Value, "value"))
    // clang-format on
};
KESTROM_RECORD_CONVERSIONS(ValueResponse)

// An answer whose conversion notes the thread it ran on and can be held up: the answer
// with value 1 waits until the one with value 2 was converted, so a later answer is
// ready before an earlier one.
struct GatedResponse : BaseResponse {
    // clang-format off
    KESTROM_DERIVED_RECORD(GatedResponse, BaseResponse,
        (int, Value, "value"))
    // clang-format on
};

namespace {
// State shared between the conversions on worker threads and the test on the main thread; mutex
// guards secondConverted and threads.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    // Set by the conversion of value 2, or by a test that wants to let value 1 go without one.
    bool secondConverted = false;
    std::vector<std::thread::id> threads;

    // Each run of the test starts closed and with no conversions seen.
    void Reset() {
        std::lock_guard lock(mutex);
        secondConverted = false;
        threads.clear();
    }
};
// A function-local static is built once even when threads race to it, and it lives on between
// tests, which is why Reset is needed.
Gate& TheGate() {
    static Gate gate;
    return gate;
}
}  // namespace

// Written by hand where ValueResponse uses the macro. It has to be declared before the first use
// of CallFunc<GatedResponse>, because a specialization may not follow the implicit instantiation
// it would replace.
template <>
GatedResponse RecordJson::FromJson<GatedResponse>(const json::value& data) {
    GatedResponse record;
    if (!data.is_object()) throw ParseException("not an object");
    // Reading comes before the lock, so no conversion holds the mutex while it parses.
    RecordJson::Detail::Read(data, record);
    auto& gate = TheGate();
    std::unique_lock lock(gate.mutex);
    gate.threads.push_back(std::this_thread::get_id());
    // wait_for gives up the mutex while it sleeps, which lets value 2 in to set the flag. The
    // predicate also covers value 2 having been converted first: then there is no wait.
    if (record.Value == 1) {
        // Bounded, so a pool of one thread fails the order check instead of hanging.
        gate.changed.wait_for(lock, std::chrono::seconds(5), [&] { return gate.secondConverted; });
    } else if (record.Value == 2) {
        gate.secondConverted = true;
        gate.changed.notify_all();
    }
    return record;
}

namespace {

using namespace services_test;

class MainServerServiceCallTest : public ServiceTest {};

// The expected URI is prefix.version.service.func; an empty service drops its part together with
// its dot, so "link" becomes qox.v000001.link.
struct UriCase {
    const char* name;
    std::string prefix;
    std::string version;
    std::string service;
    std::string func;
    std::string uri;
};

TEST_F(MainServerServiceCallTest, ProceduresAreNamedUnderThePrefixAndVersion) {
    const UriCase table[] = {
        {"defaults", "qox", "v000001", "", "profile.player_status", "qox.v000001.profile.player_status"},
        {"with a service part", "qox", "v000001", "profile", "get_info", "qox.v000001.profile.get_info"},
        {"settings of the start", "abc", "v2", "", "world.config", "abc.v2.world.config"},
        {"one-word procedure", "qox", "v000001", "", "link", "qox.v000001.link"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        // Each row needs a service started with its own settings, so the old singletons go first
        // and the settings are changed before Connect.
        Host().ResetSingletons();
        settings.Prefix = row.prefix;
        settings.Version = row.version;
        Connect();
        Answer(row.uri, R"([{"code":0,"value":1}])");
        auto result = Record(Service().CallFunc<ValueResponse>(row.service, row.func, {}));
        ASSERT_TRUE(WaitFor([&] { return result->Ended(); }));
        EXPECT_TRUE(result->completed) << Message(result->error);
        // [48, id, options, uri, [argument object], {}]
        const auto call = peer.Messages(48).back();
        // The id is copied from the message since it isn't known beforehand. A call without
        // arguments still carries one empty object, [{}].
        EXPECT_EQ(json::serialize(call), "[48," + std::to_string(call[1].as_int64()) +
                                             R"(,{"disclose_me":true},")" + row.uri + R"(",[{}],{}])");
    }
}

// options and argumentObject are the expected JSON texts of elements 2 and 4 of the CALL;
// comparing text also checks the member order.
struct ArgumentCase {
    const char* name;
    CallArguments args;
    bool receiveProgress;
    std::string options;
    std::string argumentObject;
};

TEST_F(MainServerServiceCallTest, ArgumentsGoOutAsOneObjectInInsertionOrder) {
    const ArgumentCase table[] = {
        {"none", {}, false, R"({"disclose_me":true})", "{}"},
        {"every type",
         {{"nick", "Ann"},
          {"slot_id", -3},
          {"guild_open", true},
          {"guild_desc", nullptr},
          {"item_type", std::vector<std::string>{"scroll", "wear"}},
          {"creatures_id", std::vector<std::string>{}}},
         false,
         R"({"disclose_me":true})",
         R"({"nick":"Ann","slot_id":-3,"guild_open":true,"guild_desc":null,"item_type":["scroll","wear"],"creatures_id":[]})"},
        {"order is insertion, not alphabetic",
         {{"tutorial", false}, {"dialogs", true}, {"maps", false}},
         false,
         R"({"disclose_me":true})",
         R"({"tutorial":false,"dialogs":true,"maps":false})"},
        {"extreme integers",
         {{"a", 2147483647}, {"b", -2147483647 - 1}},
         false,
         R"({"disclose_me":true})",
         R"({"a":2147483647,"b":-2147483648})"},
        {"progress asked for",
         {{"k", "v"}},
         true,
         R"({"receive_progress":true,"disclose_me":true})",
         R"({"k":"v"})"},
    };
    Connect();
    Answer("qox.v000001.args.test", R"([{"code":0}])");
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        // The rows share one connection, so the peer's list keeps growing. With 2 CALLs seen
        // before, the row must bring it to exactly 3; a CALL sent twice would show.
        const std::size_t before = peer.Messages(48).size();
        auto result = Record(Service().CallFunc<BaseResponse>("args.test", row.args, row.receiveProgress));
        ASSERT_TRUE(WaitFor([&] { return result->Ended(); }));
        const auto calls = Calls(before + 1);
        ASSERT_EQ(calls.size(), before + 1);
        EXPECT_EQ(json::serialize(calls.back()[2]), row.options);
        EXPECT_EQ(json::serialize(calls.back()[4]), "[" + row.argumentObject + "]");
        EXPECT_EQ(json::serialize(calls.back()[5]), "{}");
    }
}

TEST_F(MainServerServiceCallTest, EachSubscriptionSendsTheArgumentsTakenAtCallTime) {
    Connect();
    Answer("qox.v000001.profile.set_locale", R"([{"code":0}])");
    Answer("qox.v000001.profile.get_info", R"([{"code":0}])");

    CallArguments args{{"locale", "en"}};
    auto never = Service().CallFunc<BaseResponse>("profile.get_info", {});
    auto stream = Service().CallFunc<BaseResponse>("profile.set_locale", args);
    // Changing args after CallFunc must not affect the stream: the subscriptions below still send
    // only locale "en".
    args.Add("locale", "ru").Add("extra", 1);

    // The CALL is sent on subscription, so recording one stream twice makes two requests.
    auto first = Record(stream);
    auto second = Record(stream);
    ASSERT_TRUE(WaitFor([&] { return first->Ended() && second->Ended(); }));
    const auto calls = Calls(2);
    // The stream never subscribed sent nothing; the two subscriptions sent two CALLs,
    // with two ids and the arguments as they were when CallFunc was called.
    ASSERT_EQ(calls.size(), 2u);
    for (const auto& call : calls) {
        EXPECT_EQ(call[3].as_string(), "qox.v000001.profile.set_locale");
        EXPECT_EQ(json::serialize(call[4]), R"([{"locale":"en"}])");
    }
    EXPECT_NE(calls[0][1], calls[1][1]);
    EXPECT_TRUE(first->completed && second->completed);
}

struct AnswerCase {
    const char* name;
    std::string result;                                  // the RESULT after its request id
    int value;                                           // the delivered record's value when it succeeds
    std::function<void(std::exception_ptr)> checkError;  // null: success
};

TEST_F(MainServerServiceCallTest, AnswersBecomeRecordsOrTheServersExceptions) {
    // Code 0 delivers the record, code 2 fails with ServerMessageException, and the other codes
    // tried, 1 and -4, fail with ServerErrorException. An unknown member is ignored and a missing
    // value stays 0. Conversion runs before the code is examined, so code 2 with an object as its
    // value gives ParseException.
    const AnswerCase table[] = {
        {"code 0", R"({},[{"code":0,"value":7,"unknown":[1]}])", 7, nullptr},
        {"only a code", R"({},[{"code":0}])", 0, nullptr},
        {"code 2 with texts for the player",
         R"({},[{"code":2,"error":"x","user_text":[{"key":["k1"],"params":[[5]]}]}])", 0,
         [](std::exception_ptr error) {
             try {
                 std::rethrow_exception(error);
             } catch (const ServerMessageException& e) {
                 EXPECT_STREQ(e.what(), "x");
                 ASSERT_EQ(e.UserMessageForLocalize.size(), 1u);
                 EXPECT_EQ(e.UserMessageForLocalize[0].Key, std::vector<std::string>{"k1"});
             } catch (...) {
                 ADD_FAILURE() << "not a ServerMessageException";
             }
         }},
        {"code 1", R"({},[{"code":1,"error":"boom"}])", 0, FailsWith<ServerErrorException>("boom")},
        {"negative code", R"({},[{"code":-4,"error":"neg"}])", 0, FailsWith<ServerErrorException>("neg")},
        {"no positional arguments", R"({})", 0, FailsWith<ParseException>()},
        {"a null answer", R"({},[null])", 0, FailsWith<ParseException>()},
        {"an empty list", R"({},[])", 0, FailsWith<ParseException>()},
        {"conversion comes before the code", R"({},[{"code":2,"value":{}}])", 0, FailsWith<ParseException>()},
        {"a text where a number belongs", R"({},[{"code":0,"value":"7"}])", 0, FailsWith<ParseException>()},
    };
    Connect();
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        // The row's text completes the message: "{},[null]" gives [50,{id},{},[null]], while "{}"
        // alone gives a RESULT with no argument list.
        peer.OnCall("qox.v000001.answer.test", {Action::Send("[50,{id}," + row.result + "]")});
        auto result = Record(Service().CallFunc<ValueResponse>("answer.test", {}));
        ASSERT_TRUE(WaitFor([&] { return result->Ended(); }));
        EXPECT_FALSE(result->offMainThread);
        if (!row.checkError) {
            ASSERT_TRUE(result->completed) << Message(result->error);
            ASSERT_EQ(result->values.size(), 1u);
            EXPECT_EQ(result->values[0].Value, row.value);
        } else {
            ASSERT_TRUE(result->error);
            EXPECT_TRUE(result->values.empty());
            row.checkError(result->error);
        }
    }
}

TEST_F(MainServerServiceCallTest, AnErrorReplyFailsTheCallWithTheServersText) {
    Connect();
    peer.OnCall("qox.v000001.profile.get_info",
                {Action::Send(R"([8,48,{id},{},"wamp.error.runtime_error",["no such profile"]])")});
    auto result = Record(Service().CallFunc<BaseResponse>("profile.get_info", {}));
    ASSERT_TRUE(WaitFor([&] { return result->Ended(); }));
    // The text is the first positional argument of the ERROR, not its URI
    // wamp.error.runtime_error.
    EXPECT_EQ(Message(result->error), "no such profile");
}

TEST_F(MainServerServiceCallTest, ProgressiveResultsArriveInOrderOnTheMainThreadAfterConversionOnAWorker) {
    // An earlier run may have left the flag set, and then value 1 wouldn't wait.
    TheGate().Reset();
    Connect();
    // The first result's conversion finishes only after the second's.
    peer.OnCall("qox.v000001.progress.test",
                {Action::Send(R"([50,{id},{"progress":true},[{"code":0,"value":1}]])"),
                 Action::Send(R"([50,{id},{"progress":true},[{"code":0,"value":2}]])"),
                 Action::Send(R"([50,{id},{"progress":true},[{"code":0,"value":3}]])"),
                 Action::Send(R"([50,{id},{},[{"code":0,"value":4}]])")});
    auto result = Record(Service().CallFunc<GatedResponse>("progress.test", {}, true));
    ASSERT_TRUE(WaitFor([&] { return result->Ended(); }));

    ASSERT_TRUE(result->completed) << Message(result->error);
    std::vector<int> order;
    for (const auto& record : result->values) order.push_back(record.Value);
    // Value 2 is converted while value 1 is still held, so delivering results as soon as they are
    // ready would put 2 first.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_FALSE(result->offMainThread);
    std::lock_guard lock(TheGate().mutex);
    ASSERT_EQ(TheGate().threads.size(), 4u);
    for (const auto& id : TheGate().threads) EXPECT_NE(id, std::this_thread::get_id());
}

// A failure partway through: the records before it are delivered first, in order, even
// when the failure is known before their conversion ends; nothing after it arrives.
TEST_F(MainServerServiceCallTest, AFailurePartwayThroughProgressiveResultsComesAfterTheRecordsBeforeIt) {
    // The two cases reach the failure differently: the answer with value 2 is converted and so
    // opens the gate itself, while the ERROR has no record to convert and leaves value 1 waiting.
    struct Case {
        const char* name;
        std::string failing;  // the second message
        std::string error;
    };
    const std::vector<Case> cases = {
        {"an answer with code 2", R"([50,{id},{"progress":true},[{"code":2,"value":2,"error":"no"}]])", "no"},
        {"an ERROR reply", R"([8,48,{id},{},"wamp.error.x",["boom"]])", "boom"},
    };
    Connect();
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        TheGate().Reset();
        peer.OnCall("qox.v000001.progress.test",
                    {Action::Send(R"([50,{id},{"progress":true},[{"code":0,"value":1}]])"), Action::Send(test.failing),
                     Action::Send(R"([50,{id},{"progress":true},[{"code":0,"value":3}]])"),
                     Action::Send(R"([50,{id},{},[{"code":0,"value":4}]])")});
        auto result = Record(Service().CallFunc<GatedResponse>("progress.test", {}, true));
        // Only the ERROR case needs the gate opened by hand; otherwise value 1 would sit out its 5
        // seconds.
        if (test.error == "boom") {
            // The first conversion is held until the ERROR has been handled.
            ASSERT_TRUE(WaitFor([&] { return HasLog("[R][8,"); }));
            EXPECT_FALSE(result->Ended());
            // Scoped to this block: the held conversion needs the mutex back before it can return,
            // so the lock must be gone before the next WaitFor.
            std::lock_guard lock(TheGate().mutex);
            TheGate().secondConverted = true;
            TheGate().changed.notify_all();
        }
        ASSERT_TRUE(WaitFor([&] { return result->Ended(); }));
        ASSERT_TRUE(result->error);
        EXPECT_EQ(Message(result->error), test.error);
        // Value 1 is all that arrives; the results 3 and 4 sent after the failure are dropped.
        ASSERT_EQ(result->values.size(), 1u);
        EXPECT_EQ(result->values[0].Value, 1);
        EXPECT_FALSE(result->offMainThread);
    }
}

TEST_F(MainServerServiceCallTest, AProgressiveResultEndsACallThatDidNotAskForProgress) {
    Connect();
    peer.OnCall("qox.v000001.progress.test",
                {Action::Send(R"([50,{id},{"progress":true},[{"code":0,"value":5}]])")});
    // receiveProgress is left out, and the peer sends no final RESULT. The stream must still
    // deliver 5 and complete, taking the first result as the last.
    auto result = Record(Service().CallFunc<ValueResponse>("progress.test", {}));
    ASSERT_TRUE(WaitFor([&] { return result->Ended(); }));
    EXPECT_TRUE(result->completed);
    ASSERT_EQ(result->values.size(), 1u);
    EXPECT_EQ(result->values[0].Value, 5);
}

TEST_F(MainServerServiceCallTest, IdentityAndReceiptArgumentsNeverReachTheLog) {
    Connect();
    // The values cover two single calls and one call nested in a batch's commands.
    const std::string secrets[] = {"device-secret-1", "receipt-secret-2", "batched-secret-3"};
    Answer("qox.v000001.link", R"([{"code":0}])");
    Answer("qox.v000001.gplay_iap", R"([{"code":0}])");
    Answer("qox.v000001.batch.batch", R"([{"code":0,"response":[[{"code":0}],[{"code":0}]]}])");

    auto link =
        Record(Service().CallFunc<BaseResponse>("link", {{"device_id", secrets[0]}, {"user_name", "n"}}));
    auto receipt =
        Record(Service().CallFunc<BaseResponse>("gplay_iap", {{"uid", 42}, {"receipt", secrets[1]}}));
    Service().BatchStart();
    // Batched calls are queued by CallFunc itself, so these two go out although nobody subscribes
    // to their streams. The answer above has two entries to match.
    Service().CallFunc<BaseResponse>("profile.get_info", {});
    Service().CallFunc<BaseResponse>("account_change", {{"alternative_uid", secrets[2]}});
    auto batch = Record(Service().BatchEnd());
    ASSERT_TRUE(WaitFor([&] { return link->Ended() && receipt->Ended() && batch->Ended(); }));

    // Confirms that the calls were sent, since otherwise the zero counts below would prove
    // nothing.
    ASSERT_EQ(Calls(3).size(), 3u);
    for (const auto& secret : secrets) EXPECT_EQ(Host().CountLog(secret), 0) << secret;
    // The calls themselves are still logged, and ordinary ones in full.
    EXPECT_GE(Host().CountLog("qox.v000001.link"), 1);
    Answer("qox.v000001.profile.get_info", R"([{"code":0}])");
    // Shows that the zero counts belong to those particular calls and don't come from arguments
    // being left out of the log altogether.
    auto plain = Record(Service().CallFunc<BaseResponse>("profile.get_info", {{"nick", "visible-nick"}}));
    ASSERT_TRUE(WaitFor([&] { return plain->Ended(); }));
    EXPECT_GE(Host().CountLog("visible-nick"), 1);
}

}  // namespace
