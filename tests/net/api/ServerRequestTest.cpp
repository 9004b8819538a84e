/*
 * Runs typed ServerRequest operations against a scripted peer and checks both directions: the
 * procedure URI and argument object in the sent CALL, and the record or exception that comes back.
 * The first test sends its operations one by one, the second collects two of them in a batch. In
 * both, answers are registered before the operations start, and results are read only after
 * WaitFor has seen the streams end.
 */
#include "net/api/ServerRequest.h"

#include "net/api/ProfileGetInfoResponse.h"
#include "net/api/ProfileItemsGetResponse.h"
#include "net/api/ProfileTownViewResponse.h"
#include "net/api/ServerMessageException.h"
#include "net/services/ServiceTestSupport.h"

#include <boost/json/serialize.hpp>

namespace {

namespace json = boost::json;
using namespace services_test;

// The typed operations against the fake game server: what goes out and what comes back.
class ServerRequestTest : public ServiceTest {};

TEST_F(ServerRequestTest, OperationsSendTheirProcedureAndArgumentsAndDeliverTheirRecord) {
    Connect();
    Answer("qox.v000001.profile.get_info",
           R"([{"code":0,"guild_id":-1,"user":{"uid":42,"nick":"Mira"},"vip_info":{"level":3}}])");
    Answer("qox.v000001.profile.debug.reset_company_progress", R"([{"code":0}])");
    Answer("qox.v000001.profile.set_profile_info",
           R"([{"code":2,"error":"bad nick","user_text":[{"key":["nick_bad"]}]}])");

    // Three outcomes are covered: a filled record, a bare code 0 of which only completion is
    // checked, and code 2, which must arrive as ServerMessageException.
    auto info = Record(ServerRequest::ProfileGetInfo());
    auto reset = Record(ServerRequest::ProfileDebugResetCompanyProgress(true, false, true, false));
    auto nick = Record(ServerRequest::ProfileSetProfileInfo(std::nullopt, "Mira"));
    ASSERT_TRUE(WaitFor([&] { return info->Ended() && reset->Ended() && nick->Ended(); }));

    ASSERT_EQ(info->values.size(), 1u) << Message(info->error);
    EXPECT_EQ(info->values[0].GuildId, -1);
    EXPECT_EQ(info->values[0].User.Nick, "Mira");
    EXPECT_EQ(info->values[0].VipInfo.Level, 3);
    EXPECT_TRUE(reset->completed) << Message(reset->error);
    ASSERT_TRUE(nick->error);
    EXPECT_THROW(std::rethrow_exception(nick->error), ServerMessageException);

    std::map<std::string, std::string> sent;
    // Keyed by URI (element 3) so the checks don't depend on the order in which the calls arrived;
    // element 4 is the argument list.
    for (const auto& call : Calls(3)) sent[std::string(call[3].as_string())] = json::serialize(call[4]);
    EXPECT_EQ(sent["qox.v000001.profile.get_info"], "[{}]");
    EXPECT_EQ(sent["qox.v000001.profile.debug.reset_company_progress"],
              R"([{"dialogs":true,"maps":false,"quests":true,"tutorial":false}])");
    // An unset avatar goes out as null; it is not left out of the object.
    EXPECT_EQ(sent["qox.v000001.profile.set_profile_info"], R"([{"avatar":null,"nick":"Mira"}])");
}

TEST_F(ServerRequestTest, OperationsJoinABatch) {
    Connect();
    Answer(
        "qox.v000001.batch.batch",
        R"([{"code":0,"response":[[{"code":0,"reward":[{"id":"gold","count":5}]}],[{"code":0,"buildings":[{"id":"barrack","level":2}]}]]}])");
    // Both operations are queued between start and end, and the inner lists of the answer go to
    // them by position: the gold to items, the barrack to town.
    Service().BatchStart();
    auto items = Record(ServerRequest::ProfileItemsGet({}));
    auto town = Record(ServerRequest::ProfileTownView());
    auto batch = Record(Service().BatchEnd());
    ASSERT_TRUE(WaitFor([&] { return batch->Ended(); }));
    ASSERT_TRUE(batch->completed) << Message(batch->error);

    const auto calls = Calls(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(
        json::serialize(calls[0][4]),
        R"([{"commands":[{"item_type":[],"cmd":"qox.v000001.profile.items.get"},{"cmd":"qox.v000001.profile.town.view"}]}])");
    ASSERT_EQ(items->values.size(), 1u);
    EXPECT_EQ(items->values[0].Reward[0].Count, 5);
    ASSERT_EQ(town->values.size(), 1u);
    EXPECT_EQ(town->values[0].Buildings[0].Level, 2);
}

}  // namespace
