/*
 * Runs the client's real networking code against a development server living in the same process,
 * so HTTP fetches, sign-in, batches, subscriptions and broken connections are exercised end to
 * end. Each test gets its own server loaded from the fixture data, points the client's settings at
 * it, and usually signs in through Start() before making calls. Requests finish asynchronously, so
 * a test records the returned stream, pumps WaitFor until it has ended, and only then looks at
 * values or errors. What the server saw is then compared with what the client got, through its
 * logs of calls, HTTP targets and answers. Switches are set on the server before the step they are
 * meant to disturb.
 */
#include "devserver/DevServer.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "net/MainServerService.h"
#include "net/api/ProfileDailyRewardDailyRewardListResponse.h"
#include "net/api/ProfileGetInfoResponse.h"
#include "net/api/ProfileGetLocaleResponse.h"
#include "net/api/ProfileItemsGetResponse.h"
#include "net/api/ProfilePlayerStatusResponse.h"
#include "net/api/ProfileTownUpgradeViewResponse.h"
#include "net/api/ProfileTownViewResponse.h"
#include "net/api/RecordJsonStream.h"
#include "net/api/ServerRequest.h"
#include "net/api/WorldConfigResponse.h"
#include "net/services/ServiceTestSupport.h"
#include "net/services/TempPreferences.h"
#include "net/wamp/WampAbortException.h"
#include "platform/net/HttpClient.h"

namespace {

namespace json = boost::json;
using services_test::Message;
using services_test::Record;

// The locale and version here are relied on below: the locale answer is expected to be "en", and
// the version document is looked up under "0.1.0".
constexpr const char* Ticket = R"({"device_id":"dev-1","user_guid":"guid-1","locale":"en","client_version":"0.1.0"})";

// The server in-process on a free port, the client's own code on the test host's clock.
class DevServerTest : public engine::testing::EngineTest {
protected:
    // GoogleTest builds a new fixture object for each test, so call logs, switches and connection
    // counts start afresh every time.
    DevServerTest() : server(devserver::Fixtures::Load(KESTROM_DEVSERVER_DATA)) {}

    void SetUp() override {
        // The base set-up runs first. The URL is asked of the running server because its port is
        // not known in advance, and it has to be in the settings before Start() uses them.
        EngineTest::SetUp();
        MainServerService::SetTicket(Ticket);
        settings.ServerUrl = server.WebSocketUrl();
    }

    static MainServerService& Service() { return MainServerService::Instance(); }

    // Returns once the start has ended either way, with completion or with an error. Callers
    // therefore still check completed or error themselves; the expectation here only catches a
    // start that never ends.
    std::shared_ptr<services_test::Recorded<rx::Unit>> Start() {
        auto started = Record(Service().Start(settings));
        EXPECT_TRUE(WaitFor([&] { return started->Ended(); }));
        return started;
    }

    platform::HttpResponse Get(const std::string& path) {
        platform::HttpResponse response;
        bool done = false;
        // The callback writes to the locals above by reference, which is why the function waits
        // for done before returning. Holding the request in a variable keeps it alive through that
        // wait.
        auto request = platform::HttpClient::Get(server.BaseUrl() + path, 10.0, [&](const platform::HttpResponse& r) {
            response = r;
            done = true;
        });
        EXPECT_TRUE(WaitFor([&] { return done; }));
        return response;
    }

    // Procedure names in the order the server received them. A batch shows up as "batch.batch"
    // followed by each of its commands, so one flat list checks both grouping and order.
    std::vector<std::string> CallNames() const {
        std::vector<std::string> names;
        for (const auto& call : server.Calls()) names.push_back(call.Procedure);
        return names;
    }

    // Members are built in this order and destroyed in reverse, so the preferences exist before
    // the server starts and outlast it.
    services_test::TempPreferences prefs;
    devserver::DevServer server;
    ServerSettings settings;
};

TEST_F(DevServerTest, HttpServesTheVersionDocumentAndTheWorldAndRefusesOtherPaths) {
    // The query must not affect which document is served, yet it has to survive in the recorded
    // target, which the last check of this test reads back.
    const platform::HttpResponse document = Get(std::string(devserver::DevServer::VERSION_PATH) + "?r=-1.5E+38");
    ASSERT_TRUE(document.IsSuccess()) << document.Error;
    EXPECT_EQ(json::parse(document.Body).at("servers").at("0.1.0").at("server_url"), json::value(server.WebSocketUrl()));

    const platform::HttpResponse version = Get("/world_version");
    ASSERT_TRUE(version.IsSuccess());
    // The version and the world are compared as raw bodies, so any reformatting on the way out
    // would fail here.
    EXPECT_EQ(version.Body, server.Data().WorldVersion());

    const platform::HttpResponse world = Get("/world");
    ASSERT_TRUE(world.IsSuccess());
    EXPECT_EQ(world.Body, server.Data().WorldBytes());

    const platform::HttpResponse missing = Get("/etc/passwd");
    // A 404 is a reply that did arrive: the outcome is HttpError and the status is still filled
    // in.
    EXPECT_EQ(missing.Result, platform::HttpResponse::Outcome::HttpError);
    EXPECT_EQ(missing.Status, 404);

    devserver::Switches maintenance;
    maintenance.Maintenance = true;
    // Switches act on a server that is already running; the very next fetch of the version
    // document shows the change.
    server.SetSwitches(maintenance);
    EXPECT_EQ(json::parse(Get(devserver::DevServer::VERSION_PATH).Body).at("maintenance"), true);
    EXPECT_EQ(server.HttpTargets().front(), "/version.json?r=-1.5E+38");
}

TEST_F(DevServerTest, TheClientSignsInAsThePlayerAndRunsTheStartUpBatches) {
    ASSERT_TRUE(Start()->completed);
    // The player id becomes known through signing in. The same number names the player's topic,
    // "player.100234", in the event test.
    EXPECT_EQ(MainServerService::UserId(), 100234);

    auto locale = Record(ServerRequest::ProfileGetLocale());
    ASSERT_TRUE(WaitFor([&] { return locale->Ended(); }));
    ASSERT_EQ(locale->values.size(), 1u) << Message(locale->error);
    EXPECT_EQ(locale->values[0].Locale, "en");

    // Between BatchStart and BatchEnd the calls are gathered, and their individual return values
    // are ignored here. The stream from BatchEnd gives one value: a list with one response per
    // call, in call order.
    Service().BatchStart();
    ServerRequest::ProfileIsDebug();
    ServerRequest::ProfileItemsGet({});
    ServerRequest::ProfileMapGet();
    ServerRequest::ProfileMailGet();
    ServerRequest::ProfileTownView();
    ServerRequest::ProfileTownUpgradeView();
    auto first = Record(Service().BatchEnd());
    // The second batch is opened while the first may still be waiting for its answer, which checks
    // that the two replies are not mixed up.
    Service().BatchStart();
    ServerRequest::ProfileCreaturesCreatureSkillTree({});
    ServerRequest::ProfileGetQuestsAndAchievements();
    ServerRequest::ProfilePlayerStatus();
    auto second = Record(Service().BatchEnd());
    ASSERT_TRUE(WaitFor([&] { return first->Ended() && second->Ended(); }));
    ASSERT_EQ(first->values.size(), 1u) << Message(first->error);
    ASSERT_EQ(second->values.size(), 1u) << Message(second->error);
    EXPECT_EQ(first->values[0].size(), 6u);
    // Index 2 is the third call queued in the second batch. The cast is unchecked, so changing the
    // order of the calls means changing the index too. The battle id is empty because no battle
    // switch is set.
    EXPECT_EQ(static_cast<const ProfilePlayerStatusResponse&>(*second->values[0][2]).BattleId, "");

    const std::vector<std::string> expected = {"profile.get_locale",
                                               "batch.batch",
                                               "profile.is_debug",
                                               "profile.items.get",
                                               "profile.map.get",
                                               "profile.mail.get",
                                               "profile.town.view",
                                               "profile.town.upgrade_view",
                                               "batch.batch",
                                               "profile.creatures.creature_skill_tree",
                                               "profile.get_quests_and_achievements",
                                               "profile.player_status"};
    EXPECT_EQ(CallNames(), expected);
}

TEST_F(DevServerTest, AnUnknownProcedureFailsByNameAndThePlayerTopicDeliversEvents) {
    ASSERT_TRUE(Start()->completed);
    // The procedure is unknown to the server, not malformed, so the error carries the WAMP URI as
    // its message and the connection stays usable for the subscription that follows.
    auto unknown = Record(Service().CallFunc<BaseResponse>("no.such_procedure", {}));
    ASSERT_TRUE(WaitFor([&] { return unknown->Ended(); }));
    EXPECT_EQ(Message(unknown->error), "wamp.error.no_such_procedure");

    bool subscribed = false;
    std::vector<json::value> events;
    auto subscription = Service()
                            .Subscribe<json::value>(
                                "player.100234", [](const json::value& payload) { return payload; },
                                [&] { subscribed = true; })
                            .Subscribe([&](const json::value& payload) { events.push_back(payload); });
    // An event reaches only subscriptions that already exist, so publishing before the server has
    // confirmed this one could lose it.
    ASSERT_TRUE(WaitFor([&] { return subscribed; }));
    server.Publish("player.100234", json::parse(R"({"type":"MailChanges"})"));
    ASSERT_TRUE(WaitFor([&] { return !events.empty(); }));
    EXPECT_EQ(events[0].at("type"), "MailChanges");
    // The handlers refer to locals of this test, so the subscription is ended before they go out
    // of scope.
    subscription.Dispose();
}

TEST_F(DevServerTest, ARefusedTicketFailsTheStartWithTheAbort) {
    devserver::Switches refuse;
    refuse.RefuseTicket = true;
    // The ticket is judged during sign-in, so the switch must be set before Start().
    server.SetSwitches(refuse);
    auto started = Start();
    ASSERT_TRUE(started->error);
    // The stream stores an exception pointer; rethrowing it is how its concrete type can be
    // checked.
    EXPECT_THROW(std::rethrow_exception(started->error), Wamp::WampAbortException);
}

TEST_F(DevServerTest, ADroppedConnectionFailsThePendingCall) {
    devserver::Switches drop;
    // With 1 the handshake still completes and the first call meets the drop. A value of 0 would
    // already drop the connection at the welcome.
    drop.DropAfterCalls = 1;
    server.SetSwitches(drop);
    ASSERT_TRUE(Start()->completed);
    auto locale = Record(ServerRequest::ProfileGetLocale());
    ASSERT_TRUE(WaitFor([&] { return locale->Ended(); }));
    EXPECT_TRUE(locale->error);
    // A call is logged on receipt, so it appears here even though it was never answered.
    EXPECT_EQ(CallNames(), std::vector<std::string>{"profile.get_locale"});
}

TEST_F(DevServerTest, AMessageAboveTheLimitClosesTheConnectionAndTheServerGoesOn) {
    ASSERT_TRUE(Start()->completed);
    // The value alone is one byte over the limit; the JSON around it only makes the message
    // longer.
    const std::string huge(devserver::DevServer::MAX_MESSAGE_BYTES + 1, 'x');
    auto big = Record(Service().Call(settings.FullPrefix() + ".profile.set_client_data",
                                     json::array{json::object{{"key", "K"}, {"value", huge}}}, json::object{}));
    ASSERT_TRUE(WaitFor([&] { return big->Ended(); }));
    EXPECT_TRUE(big->error);
    // Start() is called again below, so the test first waits until the service itself has noticed
    // the lost connection, not just the failed call.
    ASSERT_TRUE(WaitFor([&] { return !Service().IsReady(); }));

    ASSERT_TRUE(Start()->completed) << "a new connection after the oversize one";
    // The count includes connections that have closed: the oversize one and its successor make 2.
    EXPECT_EQ(server.ConnectionCount(), 2u);
}

// The town's refresh of its start-up, answered as one consistent town: all nine buildings at
// levels 1 to 3 with two locks, three decorations, an upgrade offer per building at its next
// level, the held scrolls among the profile's available ones, and a daily reward calendar.
TEST_F(DevServerTest, TheTownsBatchIsAnsweredInOrderWithOneConsistentTown) {
    std::vector<std::string> heard;
    std::mutex heardMutex;
    // Registered before the connection starts so that no answer is missed. The listener and the
    // final comparison take the same mutex, as answers may be reported from another thread.
    server.OnAnswered([&](const devserver::AnsweredCall& answer) {
        std::lock_guard lock(heardMutex);
        heard.push_back(answer.Line());
    });
    ASSERT_TRUE(Start()->completed);
    Service().BatchStart();
    ServerRequest::ProfileGetInfo();
    ServerRequest::ProfileItemsGet({"scroll"});
    ServerRequest::ProfileTownView();
    ServerRequest::ProfileTownUpgradeView();
    ServerRequest::ProfileDailyRewardDailyRewardList();
    auto batch = Record(Service().BatchEnd());
    ASSERT_TRUE(WaitFor([&] { return batch->Ended(); }));
    ASSERT_EQ(batch->values.size(), 1u) << Message(batch->error);
    ASSERT_EQ(batch->values[0].size(), 5u);
    // Records follow the order of the calls above, and each cast depends on that position.
    const auto& records = batch->values[0];
    const auto& info = static_cast<const ProfileGetInfoResponse&>(*records[0]);
    const auto& scrolls = static_cast<const ProfileItemsGetResponse&>(*records[1]);
    const auto& town = static_cast<const ProfileTownViewResponse&>(*records[2]);
    const auto& upgrades = static_cast<const ProfileTownUpgradeViewResponse&>(*records[3]);
    const auto& daily = static_cast<const ProfileDailyRewardDailyRewardListResponse&>(*records[4]);

    std::vector<std::string> ids;
    std::map<std::string, int> levels;
    std::set<std::string> locked;
    for (const auto& building : town.Buildings) {
        ids.push_back(building.Id);
        levels[building.Id] = building.Level;
        EXPECT_GE(building.Level, 1) << building.Id;
        EXPECT_LE(building.Level, 3) << building.Id;
        // A building counts as locked when its lock carries a description.
        if (!building.Locked.Description.empty()) locked.insert(building.Id);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"gate", "town_hall", "magic_tower", "market", "beast_cave",
                                             "statue", "workshop", "barrack", "wall"}));
    EXPECT_EQ(locked, (std::set<std::string>{"statue"}));
    std::vector<std::string> models;
    for (const auto& decoration : town.Decorations) models.push_back(decoration.Prefab);
    EXPECT_EQ(models, (std::vector<std::string>{"Tree", "Fountain", "Flags"}));

    // Asserted, not merely expected, because the loop uses the same index into ids.
    ASSERT_EQ(upgrades.TownUpgrades.size(), town.Buildings.size());
    for (std::size_t i = 0; i < upgrades.TownUpgrades.size(); ++i) {
        const auto& offer = upgrades.TownUpgrades[i];
        SCOPED_TRACE(offer.BuildingId);
        EXPECT_EQ(offer.BuildingId, ids[i]);
        // For example, a building held at level 3 with an upgrade on offer must show level 4;
        // without a further upgrade its offer must show 3.
        EXPECT_EQ(offer.Level, levels[offer.BuildingId] + (offer.BuildingUpgrade ? 1 : 0))
            << "an offer is for the next level, a final one names the level held";
        if (offer.BuildingUpgrade) {
            // Conditions and their check results are parallel lists, so their lengths have to
            // match.
            EXPECT_EQ(offer.BuildingUpgrade->UpgradeCondition.size(),
                      offer.BuildingUpgrade->UpgradeConditionCheck.size());
        }
    }

    ASSERT_EQ(scrolls.Reward.size(), 1u);
    EXPECT_EQ(scrolls.Reward[0].Id, "scroll_fire_1");
    EXPECT_EQ(info.BuildingLimits.AvailableScrolls, std::vector<std::string>{"scroll_fire_1"});
    EXPECT_EQ(info.GuildId, -1);
    ASSERT_FALSE(daily.DailyRewards.empty());
    // The current day has to stay below the number of rewards: with 7 rewards, 6 is the highest
    // value accepted.
    EXPECT_LT(daily.CurrentDay, static_cast<int>(daily.DailyRewards.size()));

    // What the town shows by name is translated.
    const WorldConfigResponse world =
        RecordJson::FromJsonText<WorldConfigResponse>(server.Data().WorldText());
    const auto& english = world.Translation.at(0);
    ASSERT_EQ(english.Key, "en");
    for (const auto& building : town.Buildings) {
        EXPECT_TRUE(english.LanguageValues.contains(building.Name)) << building.Name;
        // Only the first element of a description's key is looked up as a translation name.
        for (const auto& description : building.Locked.Description)
            EXPECT_TRUE(english.LanguageValues.contains(description.Key.at(0))) << building.Id;
    }
    EXPECT_TRUE(english.LanguageValues.contains("lock_message_complete_quest"));

    // The client can have its reply before the server has finished noting it, so the test waits
    // for all six lines: the batch itself and its five commands.
    ASSERT_TRUE(server.WaitFor([&] { return server.Answered().size() >= 6; }));
    const std::vector<std::string> expected = {"answered batch.batch",
                                               "answered profile.get_info in batch",
                                               "answered profile.items.get in batch",
                                               "answered profile.town.view in batch",
                                               "answered profile.town.upgrade_view in batch",
                                               "answered profile.daily_reward.daily_reward_list in batch"};
    std::lock_guard lock(heardMutex);
    EXPECT_EQ(heard, expected);
}

}  // namespace
