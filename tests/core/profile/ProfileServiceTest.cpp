/*
 * Tests how the service handles events on the player's own topic, using a fake WAMP server. A test
 * subscribes, pushes JSON events as the server would and then checks caches, listeners, dialogs
 * and the log. Delivery is asynchronous, so a test waits for a visible effect before it checks;
 * where an event should have no effect, a later marker event or a sync takes that role. Most event
 * types go straight to a cache, but a guild change first reads the profile again and applies its
 * result only if that call succeeds.
 */
#include "core/profile/ProfileService.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/caches/CreaturesCacheService.h"
#include "core/caches/MapCacheService.h"
#include "core/errors/ExceptionInfo.h"
#include "core/profile/UserDialogs.h"
#include "core/text/LocalizationService.h"
#include "net/api/ParseException.h"
#include "progress/MailService.h"
#include "progress/QuestsCacheService.h"
#include "support/ServerHarness.h"
#include "support/TestHost.h"

namespace {

using engine::testing::EngineTest;
using Action = test_support::FakeWampPeer::Action;

// The player topic against the fake game server: the service subscribed, events pushed as
// the server would.
class PlayerTopicTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _server = std::make_unique<ServerHarness>(Host());
        // Answers each SUBSCRIBE (32) with SUBSCRIBED (33) and the subscription id 5005. Push must
        // use the same id, or its events would not belong to this subscription.
        Server().Peer().On(32, {Action::Send("[33,{id},5005]")});
        UserDialogs::SetErrorHandler([this](std::exception_ptr error) { errors.push_back(error); });
        UserDialogs::SetNotice([this](const std::string& description) {
            notices.push_back(description);
            // Answers at once as if the player had pressed the button, so code waiting for the
            // notice can go on.
            return rx::Observable<bool>::Return(true);
        });
        _mail = MailService::Instance().OnChangedMails().Add([this] { ++mailChanges; });
        _guild = Service().OnGuildUpdated().Add([this](bool changed) { guildUpdates.push_back(changed); });
    }
    void TearDown() override {
        // The listeners refer to members of this fixture and are removed before the server is
        // taken down, so nothing that happens during shutdown is counted.
        _mail.Dispose();
        _guild.Dispose();
        _server.reset();
        EngineTest::TearDown();
    }

    ServerHarness& Server() { return *_server; }
    ProfileService& Service() { return ProfileService::Instance(); }

    void Subscribe() {
        Service().Subscribe();
        // Shows only that the request reached the server. The confirmation may still be on its way
        // back, so a test that needs it applied waits for an event as well.
        ASSERT_TRUE(Server().WaitFor([&] { return Server().Peer().Messages(32).size() == 1; }));
    }
    // Builds a WAMP EVENT (36): subscription id, publication id, empty details, then the payload
    // as the only positional argument.
    void Push(const std::string& payload) { Server().Peer().Send("[36,5005,1,{},[" + payload + "]]"); }
    // An empty mail push after the events under test: once it is applied, they are too.
    void PushMarkerAndWait(int mailChangesExpected) {
        Push(R"({"type":"MailChanges","mail":[]})");
        // The expected number is the total since SetUp, not an increase. A mail event pushed
        // before the marker therefore makes it 2 instead of 1.
        ASSERT_TRUE(Server().WaitFor([&] { return mailChanges >= mailChangesExpected; }));
    }

    static ProfileGetInfoResponse Profile(int guildId, int guildLevel) {
        ProfileGetInfoResponse profile;
        profile.GuildId = guildId;
        profile.GuildLevel = guildLevel;
        return profile;
    }

    std::vector<std::exception_ptr> errors;
    std::vector<std::string> notices;
    std::vector<bool> guildUpdates;
    int mailChanges = 0;

private:
    std::unique_ptr<ServerHarness> _server;
    rx::Disposable _mail;
    rx::Disposable _guild;
};

TEST_F(PlayerTopicTest, SubscribesToThePlayersOwnTopic) {
    Subscribe();
    // A SUBSCRIBE message is [32, request id, options, topic], so index 3 holds the topic.
    EXPECT_EQ(Server().Peer().Messages(32)[0][3].as_string(), ServerHarness::Uri("player.42"));
}

TEST_F(PlayerTopicTest, EachStartUpListensAnewOnItsOwnConnection) {
    Subscribe();
    // An event applied: the server's confirmation of the subscription has arrived.
    PushMarkerAndWait(1);
    // The start-up's return to scene 0: the session stops and a new one starts.
    MainServerService::Instance().Stop("restart");
    // The old listening ended with its connection: nothing for the player.
    EXPECT_TRUE(
        Host().HasLog("[ProfileService] The player topic ended with its connection: Close session: restart"))
        << Host().LogText();
    // Both handlers are empty because the result is read from IsReady below; subscribing is still
    // needed to follow the start.
    MainServerService::Instance()
        .Start(server_harness_detail::Settings(Server().Peer().Url()))
        .Subscribe([](rx::Unit) {}, [](std::exception_ptr) {});
    ASSERT_TRUE(Server().WaitFor([] { return MainServerService::Instance().IsReady(); }));
    Service().Subscribe();
    ASSERT_TRUE(Server().WaitFor([&] { return Server().Peer().Messages(32).size() == 2; }));

    PushMarkerAndWait(2);
    // The wait above ends as soon as the total reaches 2. Syncing before the exact comparison
    // gives a duplicate delivery the chance to show: a listening left over from the first
    // connection would make it 3.
    ASSERT_TRUE(Server().Sync());
    EXPECT_EQ(mailChanges, 2) << "one listening per event";
    for (const auto& error : errors) ADD_FAILURE() << ExceptionInfo::Of(error).LogLine();
}

// One pushed event and its expected effects. The flags are filled by position in the table, so
// their order here must stay in step with the cases.
struct DispatchCase {
    const char* name;
    const char* payload;
    // Which caches the event reached.
    bool mail, quests, achievements, creatures, map;
};

class PlayerEventDispatchTest : public PlayerTopicTest, public ::testing::WithParamInterface<DispatchCase> {};

TEST_P(PlayerEventDispatchTest, EachTypeReachesItsCacheByExactText) {
    const DispatchCase& c = GetParam();
    SubclassAchievementGroups group;
    group.Group = "g-1";
    // Puts one achievement group into the cache before the change listeners are attached, so this
    // preparation is not counted as an effect of the event.
    QuestsCacheService::Instance().UpdateAchivements({}, std::vector<SubclassAchievementGroups>{group});
    int questChanges = 0;
    int creatureChanges = 0;
    auto quests = QuestsCacheService::Instance().OnQuestsChanged().Add([&] { ++questChanges; });
    auto creatures = CreaturesCacheService::Instance().OnChanged().Add([&] { ++creatureChanges; });
    Subscribe();

    Push(c.payload);
    // The marker is a mail change too: a case that reaches the mail cache ends at 1 + 1 = 2, every
    // other case at 1.
    PushMarkerAndWait(c.mail ? 2 : 1);
    EXPECT_EQ(mailChanges, c.mail ? 2 : 1);
    EXPECT_EQ(questChanges, c.quests ? 1 : 0);
    EXPECT_EQ(QuestsCacheService::Instance().AchievementItems().Count(), c.achievements ? 1 : 0);
    EXPECT_EQ(creatureChanges, c.creatures ? 1 : 0);
    EXPECT_EQ(MapCacheService::Instance().Companies().size(), c.map ? 1u : 0u);
    // Pushed achievements never replace the held groups.
    ASSERT_TRUE(QuestsCacheService::Instance().Groups());
    EXPECT_EQ(QuestsCacheService::Instance().Groups()->size(), 1u);
    EXPECT_TRUE(errors.empty());
    // None of these events may read the profile again. This matters for "Guild_Change", which
    // differs from the real type only in case and must be ignored.
    EXPECT_TRUE(Server().Calls("profile.get_info").empty());
    // Both listeners hold references to local counters, so they have to be removed before the
    // function returns.
    quests.Dispose();
    creatures.Dispose();
}

// An empty mail list still counts as a change, while a type in other case, a missing type and an
// unknown type are passed over without an error. Each case's name becomes part of the test name,
// so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Types, PlayerEventDispatchTest,
    ::testing::Values(
        DispatchCase{"MailWithEmptyList", R"({"type":"MailChanges","mail":[]})", true, false, false, false,
                     false},
        DispatchCase{"MailInLowerCase", R"({"type":"mailchanges","mail":[{"id":"m-1"}]})", false, false,
                     false, false, false},
        DispatchCase{"Achievements", R"({"type":"AchievementsChanges","achievements":[{"qid":"a-1"}]})",
                     false, false, true, false, false},
        DispatchCase{
            "Quests",
            R"({"type":"QuestsChanges","daily_quest":[{"qid":"d-1","quest_index":0}],"mission_quest":[]})",
            false, true, false, false, false},
        DispatchCase{"Creatures",
                     R"({"type":"CreaturesAdd","creatures_town_info":[{"id":"c_wolf","level":1}]})", false,
                     false, false, true, false},
        DispatchCase{"Map", R"({"type":"MapChanges","company":[{"id":3,"markers":[]}]})", false, false, false,
                     false, true},
        DispatchCase{"GuildInOtherCase", R"({"type":"Guild_Change"})", false, false, false, false, false},
        DispatchCase{"WithoutType", R"({"mail":[{"id":"m-1"}]})", false, false, false, false, false},
        DispatchCase{"UnknownType", R"({"type":"ChatChanges","mail":[{"id":"m-1"}]})", false, false, false,
                     false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerTopicTest, AGuildChangeRereadsTheProfileLogsTheLevelsAndTellsWhetherTheLevelChanged) {
    struct Case {
        int oldLevel;
        int newLevel;
        bool changed;
    };
    Subscribe();
    Server().Answer("profile.get_info", R"({"code":0,"guild_id":31,"guild_level":3,"user":{"nick":"Ann"}})");
    for (const Case& c : {Case{2, 3, true}, Case{3, 3, false}}) {
        // The wait below ends on any entry, so the one from the previous round has to go first.
        guildUpdates.clear();
        // Only the held level differs between the rounds. Against the 3 read from the server, 2
        // reports a change and 3 does not, yet the listeners are called both times.
        Service().ProfileCache = Profile(31, c.oldLevel);
        Push(R"({"type":"guild_change","guild":{"guild_id":31,"guild_name":"Night Owls","guild_level":3}})");
        ASSERT_TRUE(Server().WaitFor([&] { return !guildUpdates.empty(); }));
        EXPECT_EQ(guildUpdates, std::vector<bool>{c.changed});
        EXPECT_EQ(Host().CountLog("GUILD_CHANGES Level: " + std::to_string(c.oldLevel) + " -> 3"), 1);
        ASSERT_TRUE(Service().ProfileCache);
        EXPECT_EQ(Service().ProfileCache->GuildLevel, 3);
        EXPECT_EQ(Service().ProfileCache->User.Nick, "Ann");
        ASSERT_TRUE(Service().GuildCache);
        EXPECT_EQ(Service().GuildCache->GuildName, "Night Owls");
    }
    // One read for each event, including the one that left the level as it was.
    EXPECT_EQ(Server().Calls("profile.get_info").size(), 2u);
}

TEST_F(PlayerTopicTest, AProfileWithoutAGuildClearsTheGuildEvenWhenTheEventCarriesOne) {
    Subscribe();
    // The profile read again decides, not the event: guild id -1 means no guild, so the guild in
    // the event must not be stored. The level going from 2 to 0 counts as a change.
    Server().Answer("profile.get_info", R"({"code":0,"guild_id":-1,"guild_level":0})");
    Service().ProfileCache = Profile(31, 2);
    Service().GuildCache = GuildsGetGuildInfoResponse{};
    Push(R"({"type":"guild_change","guild":{"guild_id":31,"guild_name":"Night Owls","guild_level":3}})");
    ASSERT_TRUE(Server().WaitFor([&] { return !guildUpdates.empty(); }));
    EXPECT_FALSE(Service().GuildCache);
    EXPECT_EQ(guildUpdates, std::vector<bool>{true});
}

TEST_F(PlayerTopicTest, WithoutAHeldProfileTheOldLevelCountsAsZero) {
    Subscribe();
    Server().Answer("profile.get_info", R"({"code":0,"guild_id":31,"guild_level":1})");
    // With no guild in the event, the new level can only come from the profile, giving 0 -> 1.
    Push(R"({"type":"guild_change"})");
    ASSERT_TRUE(Server().WaitFor([&] { return !guildUpdates.empty(); }));
    EXPECT_EQ(guildUpdates, std::vector<bool>{true});
    EXPECT_TRUE(Host().HasLog("GUILD_CHANGES Level: 0 -> 1"));
    EXPECT_FALSE(Service().GuildCache) << "the event carried no guild";
}

TEST_F(PlayerTopicTest, AFailedRereadLeavesTheCachesAndListenersUntouched) {
    SubclassTranslation english;
    english.Key = "en";
    english.LanguageValues = {{"guild_busy", "The guild is busy"}};
    LocalizationService::Instance().SetTranslation(english);
    Subscribe();
    Service().ProfileCache = Profile(31, 2);
    GuildsGetGuildInfoResponse held;
    held.GuildName = "Held";
    // The held level 2 and the name "Held" differ from what the event and a default object
    // contain, so an overwrite or a reset would be noticed.
    Service().GuildCache = held;

    // A message for the player goes to the one-button box, translated.
    Server().Answer("profile.get_info", R"({"code":2,"error":"guild_busy","user_text":[]})");
    Push(R"({"type":"guild_change","guild":{"guild_name":"New"}})");
    ASSERT_TRUE(Server().WaitFor([&] { return !notices.empty(); }));
    EXPECT_EQ(notices, std::vector<std::string>{"The guild is busy"});
    EXPECT_TRUE(errors.empty());

    // Anything else goes to the error window.
    Server().Answer("profile.get_info", R"({"code":1,"error":"broken"})");
    Push(R"({"type":"guild_change","guild":{"guild_name":"New"}})");
    ASSERT_TRUE(Server().WaitFor([&] { return !errors.empty(); }));
    // Still the one notice from the first failure: the second went to the error window alone, just
    // as the first left that window untouched.
    EXPECT_EQ(notices.size(), 1u);

    // Checked after both failures, so neither kind may have changed anything. The missing log line
    // shows that the update stops before the levels are compared.
    EXPECT_EQ(Service().ProfileCache->GuildLevel, 2);
    ASSERT_TRUE(Service().GuildCache);
    EXPECT_EQ(Service().GuildCache->GuildName, "Held");
    EXPECT_TRUE(guildUpdates.empty());
    EXPECT_FALSE(Host().HasLog("GUILD_CHANGES"));
}

TEST_F(PlayerTopicTest, AnUnreadableEventIsShownOnceAndEndsTheListening) {
    Subscribe();
    Push(R"({"type":["not","a","text"]})");
    ASSERT_TRUE(Server().WaitFor([&] { return !errors.empty(); }));
    // The array in place of a text makes parsing fail, which is different from an unknown type,
    // where the event is merely ignored.
    EXPECT_THROW(std::rethrow_exception(errors[0]), ParseException);

    Push(R"({"type":"MailChanges","mail":[]})");
    // The usual marker cannot be used here, since its wait needs a mail change and the listening
    // has ended. Syncing gives the valid event time to arrive, and the count must stay 0.
    ASSERT_TRUE(Server().Sync());
    EXPECT_EQ(mailChanges, 0);
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(PlayerTopicTest, GetNickFallsBackToTheDefaultNickText) {
    // Without a translation the text key itself comes back.
    EXPECT_EQ(Service().GetNick(), "default_nick_localize") << "no profile and no translation";
    Service().ProfileCache = Profile(-1, 0);
    EXPECT_EQ(Service().GetNick(), "default_nick_localize");
    SubclassTranslation english;
    english.Key = "en";
    english.LanguageValues = {{"default_nick_localize", "Stranger"}};
    LocalizationService::Instance().SetTranslation(english);
    EXPECT_EQ(Service().GetNick(), "Stranger");
    // An empty nick counts as none and gives the default text; a given one is returned unchanged.
    // Without an argument the held profile's nick is used, and the default text only if that is
    // empty.
    EXPECT_EQ(Service().GetNick(""), "Stranger");
    EXPECT_EQ(Service().GetNick("Ann"), "Ann");
    Service().ProfileCache->User.Nick = "Bob";
    EXPECT_EQ(Service().GetNick(), "Bob");
}

}  // namespace
