/*
 * Tests how MainServerService gathers the calls made between BatchStart and BatchEnd into one CALL
 * and hands the parts of the answer back. The fixture writes what the call streams and the batch
 * stream report into one shared event list, so a single equality check covers the order across
 * streams. A test connects, scripts the peer's answer, queues calls, subscribes to the BatchEnd
 * stream and waits until BatchEnded finds its final event. A table of bad answers shows that a
 * batch succeeds or fails as a whole.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "net/MainServerService.h"
#include "net/api/ParseException.h"
#include "net/api/RecordJsonConversion.h"
#include "net/api/ServerErrorException.h"
#include "net/api/ServerMessageException.h"
#include "net/services/ServiceTestSupport.h"

namespace json = boost::json;

struct CountResponse : BaseResponse {
    // clang-format off
    KESTROM_DERIVED_RECORD(CountResponse, BaseResponse,
        (int, Count, "count"))
    // clang-format on
};
KESTROM_RECORD_CONVERSIONS(CountResponse)

namespace {

using namespace services_test;

constexpr const char* kBatchUri = "qox.v000001.batch.batch";

class MainServerServiceBatchTest : public ServiceTest {
protected:
    // Every call's and the batch's notifications, in the order they came.
    std::vector<std::string> events;
    // Kept apart from events because the failure test also checks the exception's type and text.
    std::exception_ptr batchError;
    MainServerService::BatchRecords batchRecords;

    // Tags each event with the stream's name: a Count of 2 on stream b becomes "b=2". The handlers
    // capture this, so they write straight into the fixture's list.
    void Note(const std::string& name, const rx::Observable<CountResponse>& stream) {
        stream.Subscribe(
            [this, name](const CountResponse& r) { events.push_back(name + "=" + std::to_string(r.Count)); },
            [this, name](std::exception_ptr) { events.push_back(name + " failed"); },
            [this, name] { events.push_back(name + " completed"); });
    }
    void NoteBatch(const rx::Observable<MainServerService::BatchRecords>& stream) {
        stream.Subscribe(
            [this](const MainServerService::BatchRecords& records) {
                batchRecords = records;
                events.push_back("batch=" + std::to_string(records.size()));
            },
            [this](std::exception_ptr error) {
                batchError = error;
                events.push_back("batch failed");
            },
            [this] { events.push_back("batch completed"); });
    }
    // Looks through the whole list, not just its end, because call events may sit beside the
    // batch's. An ending from an earlier batch would count too, so a test that runs several must
    // clear events first.
    bool BatchEnded() const {
        return std::find_if(events.begin(), events.end(), [](const std::string& e) {
                   return e == "batch completed" || e == "batch failed";
               }) != events.end();
    }
};

TEST_F(MainServerServiceBatchTest, ABatchIsOneCallAndFeedsEveryCallBeforeItself) {
    Connect();
    Answer(
        kBatchUri,
        R"([{"code":0,"response":[[{"code":0,"count":1}],[{"code":0,"count":2}],[{"code":0,"count":3}]]}])");

    Service().BatchStart();
    auto a =
        Service().CallFunc<CountResponse>("profile.items.get", {{"item_type", std::vector<std::string>{}}});
    auto b = Service().CallFunc<CountResponse>("profile", "map.get", {});
    Service().BatchStart();  // a second start keeps what is queued
    // c gets no subscriber until the batch is over, yet CallFunc itself queues it and gives it the
    // third place.
    auto c = Service().CallFunc<CountResponse>("profile.get_info", {{"nick", "n"}});
    Note("a", a);
    Note("b", b);
    NoteBatch(Service().BatchEnd());
    ASSERT_TRUE(WaitFor([&] { return BatchEnded(); }));

    // Each call's handler ran before the batch's; the calls' streams never complete.
    EXPECT_EQ(events, (std::vector<std::string>{"a=1", "b=2", "batch=3", "batch completed"}));
    ASSERT_EQ(batchRecords.size(), 3u);
    // The list keeps call order and the concrete record types; dynamic_cast to a reference throws
    // std::bad_cast if the type is another.
    EXPECT_EQ(dynamic_cast<CountResponse&>(*batchRecords[2]).Count, 3);
    // A late subscriber still gets its call's record.
    Note("c", c);
    EXPECT_EQ(events.back(), "c=3");

    const auto calls = Calls(1);
    ASSERT_EQ(calls.size(), 1u);
    // The request id is chosen at run time, so it is taken from the message itself. In the
    // commands, cmd comes after the call's own arguments, and "profile" plus "map.get" is joined
    // to profile.map.get.
    EXPECT_EQ(
        json::serialize(calls[0]),
        "[48," + std::to_string(calls[0][1].as_int64()) +
            R"(,{"disclose_me":true},"qox.v000001.batch.batch",)" +
            R"([{"commands":[{"item_type":[],"cmd":"qox.v000001.profile.items.get"},)" +
            R"({"cmd":"qox.v000001.profile.map.get"},{"nick":"n","cmd":"qox.v000001.profile.get_info"}]}],{}])");

    // Batching is over: the next call goes out on its own.
    Answer("qox.v000001.profile.get_info", R"([{"code":0,"count":9}])");
    Note("single", Service().CallFunc<CountResponse>("profile.get_info", {}));
    // BatchEnded would already be true from the batch above, so this waits for the last event.
    // Unlike a batched call, a single one completes its stream.
    ASSERT_TRUE(WaitFor([&] { return events.back() == "single completed"; }));
    EXPECT_EQ(Calls(2)[1][3].as_string(), "qox.v000001.profile.get_info");
}

TEST_F(MainServerServiceBatchTest, AnEmptyBatchSendsNoCommandsAndGivesAnEmptyList) {
    Connect();
    Answer(kBatchUri, R"([{"code":0,"response":[]}])");
    // With nothing queued, one CALL still goes out, and an empty response matches it: 0 entries
    // for 0 calls.
    Service().BatchStart();
    NoteBatch(Service().BatchEnd());
    ASSERT_TRUE(WaitFor([&] { return BatchEnded(); }));
    EXPECT_EQ(events, (std::vector<std::string>{"batch=0", "batch completed"}));
    EXPECT_EQ(json::serialize(Calls(1)[0][4]), R"([{"commands":[]}])");
}

// One way a batch can fail: how many calls are queued, the raw reply and the check of the
// resulting exception.
struct BatchFailure {
    const char* name;
    int calls;
    std::string reply;  // the peer's answer to the batch CALL
    std::function<void(std::exception_ptr)> check;
};

TEST_F(MainServerServiceBatchTest, OnlyTheBatchStreamHearsOfAFailedBatch) {
    // The replies fail at different depths: a message without an answer, the outer object's code
    // or response, the entry count, or a single entry. In "the second entry refused" the first
    // entry is good with count 1, yet call0 must stay silent, so the entries have to be checked in
    // full before the first is delivered.
    const BatchFailure table[] = {
        {"fewer entries than calls", 3, R"([50,{id},{},[{"code":0,"response":[[{"code":0}],[{"code":0}]]}]])",
         FailsWith<ParseException>("Responses count not equal requests")},
        {"more entries than calls", 1, R"([50,{id},{},[{"code":0,"response":[[{"code":0}],[{"code":0}]]}]])",
         FailsWith<ParseException>("Responses count not equal requests")},
        {"the second entry refused", 2,
         R"([50,{id},{},[{"code":0,"response":[[{"code":0,"count":1}],[{"code":2,"error":"second","user_text":[{"key":["k"],"params":[[]]}]}]]}]])",
         [](std::exception_ptr error) {
             try {
                 std::rethrow_exception(error);
             } catch (const ServerMessageException& e) {
                 EXPECT_STREQ(e.what(), "second");
                 ASSERT_EQ(e.UserMessageForLocalize.size(), 1u);
                 EXPECT_EQ(e.UserMessageForLocalize[0].Key, std::vector<std::string>{"k"});
             } catch (...) {
                 ADD_FAILURE() << "not a ServerMessageException";
             }
         }},
        {"an entry with a server error", 2,
         R"([50,{id},{},[{"code":0,"response":[[{"code":0}],[{"code":5,"error":"bad"}]]}]])",
         FailsWith<ServerErrorException>("bad")},
        {"an entry that does not convert", 1,
         R"([50,{id},{},[{"code":0,"response":[[{"code":0,"count":"x"}]]}]])", FailsWith<ParseException>("")},
        {"an entry that is not a list", 1, R"([50,{id},{},[{"code":0,"response":[{"code":0}]}]])",
         FailsWith<ParseException>("")},
        {"no response member", 1, R"([50,{id},{},[{"code":0}]])", FailsWith<ParseException>("")},
        {"a response that is not a list", 1, R"([50,{id},{},[{"code":0,"response":{}}]])",
         FailsWith<ParseException>("")},
        {"the batch itself refused", 1,
         R"([50,{id},{},[{"code":1,"error":"batch down","response":[[{"code":0}]]}]])",
         FailsWith<ServerErrorException>("batch down")},
        {"no answer object", 1, R"([50,{id},{}])", FailsWith<ParseException>("")},
        {"an error reply", 1, R"([8,48,{id},{},"wamp.error.runtime_error",["overloaded"]])",
         FailsWith<std::runtime_error>("overloaded")},
    };
    Connect();
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        // Without this, BatchEnded would see the previous row's "batch failed" and return before
        // the new reply came.
        events.clear();
        batchError = nullptr;
        peer.OnCall(kBatchUri, {Action::Send(row.reply)});

        Service().BatchStart();
        for (int i = 0; i < row.calls; ++i)
            Note("call" + std::to_string(i), Service().CallFunc<CountResponse>("profile.get_info", {}));
        NoteBatch(Service().BatchEnd());
        ASSERT_TRUE(WaitFor([&] { return BatchEnded(); }));
        EXPECT_EQ(events, std::vector<std::string>{"batch failed"});
        ASSERT_TRUE(batchError);
        row.check(batchError);
    }
}

TEST_F(MainServerServiceBatchTest, ProgressInsideABatchIsRefusedAtOnce) {
    Connect();
    Answer(kBatchUri, R"([{"code":0,"response":[[{"code":0,"count":4}]]}])");
    Service().BatchStart();
    try {
        // The exception comes out of CallFunc itself, not through a stream's error handler.
        Service().CallFunc<CountResponse>("profile.get_info", {}, true);
        ADD_FAILURE() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Batched function can't use receiveProgress argument");
    }
    // The batch is still open after the refusal. The answer holds one entry, so a refused call
    // left in the queue would make 2 calls against 1 entry and fail the batch.
    Note("kept", Service().CallFunc<CountResponse>("profile.town.view", {}));
    NoteBatch(Service().BatchEnd());
    ASSERT_TRUE(WaitFor([&] { return BatchEnded(); }));
    // The refused call was never queued.
    EXPECT_EQ(events, (std::vector<std::string>{"kept=4", "batch=1", "batch completed"}));
    EXPECT_EQ(json::serialize(Calls(1)[0][4]), R"([{"commands":[{"cmd":"qox.v000001.profile.town.view"}]}])");
}

}  // namespace
