/*
 * Loads the town scene against a scripted server and checks which calls its controller sends,
 * which windows it opens and what is left once it is destroyed. State that the start-up reads has
 * to be in place before the scene loads: server answers and profile switches before the
 * connection, local service values at the latest between the connection and the load. RoundTrip
 * serves as a marker, so a count of calls taken after it also proves that a call was not sent.
 * Windows and scene changes take frames to happen, so they are polled with RunUntil, while effects
 * expected inside the handler itself are checked at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle_view/VReward.h"
#include "core/audio/AudioService.h"
#include "core/audio/InterfaceSound.h"
#include "core/profile/ProfileService.h"
#include "core/storage/DataStorageService.h"
#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/LogType.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "guild/ChatPresenter.h"
#include "guild/ChatService.h"
#include "guild/GuildPresenter.h"
#include "net/api/RecordJson.h"
#include "net/api/ServerRequest.h"
#include "progress/CMailBox.h"
#include "progress/MailService.h"
#include "progress/QuestsCacheService.h"
#include "progress/QuestsPresenter.h"
#include "town/ArenaRankPresenter.h"
#include "town/DailyRewardsNotificationService.h"
#include "town/DailyRewardsPresenter.h"
#include "town/TownServerTest.h"
#include "town/VTownPanel.h"
#include "ui/dialogs/MessageBoxYN.h"
#include "ui/dialogs/VWarning.h"
#include "ui/widgets/UIWithNotice.h"
#include "ui/windows/SceneUi.h"
#include "ui/windows/VWindowAnimation.h"
#include "ui/windows/WindowsService.h"

namespace {

using engine::GameObject;

// Compared as a whole vector, so a missing, repeated or reordered call fails the test.
const std::vector<std::string> START_BATCH = {"profile.get_info", "profile.items.get", "profile.town.view",
                                              "profile.town.upgrade_view",
                                              "profile.daily_reward.daily_reward_list"};

class CTownTest : public TownServerTest {
protected:
    // Looks the panel up on each call, so no pointer from an earlier scene is kept. The true
    // argument includes inactive objects.
    static VTownPanel* Panel() { return engine::Object::FindObjectOfType<VTownPanel>(true); }
    static MessageBoxYN* Box() { return MessageBoxYN::Instance(); }
    // Tests the instance first, so it can be polled before any box exists.
    static bool BoxShown() { return Box() && Box()->gameObject()->activeSelf(); }
    // Needs an existing box, so call it after BoxShown. A box without a description gives an empty
    // text, which fails the caller's comparison instead of crashing.
    static std::string BoxText() {
        auto* text = Box()->transform()->Find("Description");
        return text ? text->GetComponent<engine::Text>()->text() : std::string();
    }
    // The box's button: its answer, then its close.
    static void AnswerBox(bool yes) {
        // Runs the button's click handlers directly, without pointer input. The box has to exist.
        Box()->transform()->Find(yes ? "Yes" : "No")->GetComponent<engine::Button>()->onClick().Invoke();
    }
    int Warnings(const std::string& text) { return Host().CountLog(text, engine::LogType::Warning); }
    // A button of the scene's panel, pressed as the player does.
    static void Press(const std::string& button) {
        // ASSERT_NE returns from this helper, not from the test that called it. Callers therefore
        // wrap Press in ASSERT_NO_FATAL_FAILURE to stop there too.
        engine::Transform* object = Panel()->transform()->Find(button);
        ASSERT_NE(object, nullptr) << button;
        object->GetComponent<engine::Button>()->onClick().Invoke();
    }
    // Null means either that the button is missing or that it has no badge, so callers assert on
    // the result before using it.
    static UIWithNotice* Badge(const std::string& button) {
        engine::Transform* object = Panel()->transform()->Find(button);
        return object ? object->GetComponent<UIWithNotice>() : nullptr;
    }
    // A null window counts as not shown, so a test that expects false and also needs the window to
    // exist must check the pointer separately.
    static bool Shown(const engine::Component* window) {
        return window && window->gameObject()->activeSelf();
    }
    // Gives an empty text while no warning is visible. Parents count here, unlike in Shown: a
    // warning under a hidden parent is not a toast.
    static std::string Toast() {
        VWarning* warning = VWarning::Instance();
        if (!warning || !warning->gameObject()->activeInHierarchy()) return {};
        return warning->transform()->Find("Label")->GetComponent<engine::Text>()->text();
    }
};

// ----- the start-up batch -----

struct TownCase {
    const char* name;
    // A change of the nine buildings: one replaced by this record.
    const char* replacedId;
    // Read when replacedId is set; otherwise id and level are ignored.
    const char* id;
    int level;
};

// WithParamInterface adds GetParam to a fixture that is not parametrized itself, so the helpers
// above serve plain and parametrized tests alike.
class StartBatchTest : public CTownTest, public ::testing::WithParamInterface<TownCase> {};

// Runs the same expectations on a complete town, on one with a failing asset and on one with an
// unknown building. An object that cannot be placed must still count as handled, or the batch
// would wait for it forever.
TEST_P(StartBatchTest, GoesOnceAfterTheLastTownObjectWithTheFiveCallsInOrder) {
    const TownCase& town = GetParam();
    // The record is swapped in place, for example wall for observatory, so the number of buildings
    // and with it the expected total stay the same in each case.
    boost::json::array buildings = Buildings();
    if (town.replacedId)
        for (auto& building : buildings)
            if (building.as_object()["id"] == town.replacedId) building = Building(town.id, town.level);
    SetTown(std::move(buildings), Decorations());
    ASSERT_NO_FATAL_FAILURE(Connect());
    // Loads the scene directly, because the bar has to be sampled during the loading, at the
    // moment the batch goes out.
    ASSERT_TRUE(engine::SceneManager::LoadScene(TownScene::SCENE_NAME));
    // Until every object is placed the bar is short of the total and nothing is sent.
    float countAtSend = -1.0f;
    ASSERT_TRUE(WaitFor([&] {
        // The negative start value marks "not sampled yet". The first poll that sees the batch
        // sent stores the bar's value, and the condition then blocks a later overwrite.
        if (Controller() && Controller()->BatchSent() && countAtSend < 0.0f)
            countAtSend = VLoadingScreen::Instance()->ProgressBar()->Value();
        return countAtSend >= 0.0f;
    })) << Host().LogText();
    ASSERT_TRUE(test_support::RoundTrip(Host()));
    EXPECT_EQ(Controller()->TotalLoadingBuildings(), TOWN_OBJECTS);
    // The bar stands at the full total when the batch is first seen as sent, also when one of the
    // objects failed.
    EXPECT_EQ(countAtSend, static_cast<float>(TOWN_OBJECTS));
    EXPECT_EQ(Batched(), START_BATCH) << "one batch, in this order";
    const auto items = Calls("profile.items.get");
    ASSERT_EQ(items.size(), 1u);
    // Compares the serialized arguments, so an extra item type or an additional argument fails as
    // well.
    EXPECT_EQ(boost::json::serialize(items[0].Arguments), R"({"item_type":["scroll"]})");
    ASSERT_TRUE(RunUntil([] { return LoadingScreenHidden(); })) << "the town is ready";
    // A level change rebuilds a building without a report: the batch is not sent again.
    BuildingsService::Instance().UpdateBuildings(
        {RecordJson::FromJson<SubclassBuildings>(Building("gate", 3))});
    // Gives the rebuild some frames and a round trip in which a second batch could show up; the
    // list must still hold the same five names.
    RunFrames(5);
    ASSERT_TRUE(test_support::RoundTrip(Host()));
    EXPECT_EQ(Batched(), START_BATCH);
}

// The last argument turns each case's name into the test's suffix. GoogleTest needs these names to
// be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Towns, StartBatchTest,
                         ::testing::Values(TownCase{"NineBuildingsAndThreeDecorations", nullptr, nullptr, 0},
                                           TownCase{"OneAssetFailing", "barrack", "barrack", 9},
                                           TownCase{"AnUnknownBuildingId", "wall", "observatory", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// ----- the guild and the chat -----

struct GuildCase {
    const char* name;
    int guildId;
    // In the cases below 999 goes with a player who is not a member, even when the guild id is 7,
    // while 10 goes with a member.
    int rankId;
    // The server holds the player as a member: it answers the guild's info.
    bool member;
    // Kept apart from asksChats because a join request asks for the guild but not for the chats.
    bool asksGuild;
    bool asksChats;
};

class GuildTest : public CTownTest, public ::testing::WithParamInterface<GuildCase> {};

// Covers three steps: guild id -1 sends nothing, id 7 without membership asks for the guild and
// stops there, and id 7 with membership goes on to the chats and shows the button.
TEST_P(GuildTest, TheProfileDecidesTheGuildAndChatCallsAndTheChatButton) {
    const GuildCase& guild = GetParam();
    SetProfileGuild(guild.guildId, guild.rankId);
    switches.GuildMember = guild.member;
    ASSERT_NO_FATAL_FAILURE(Connect());
    ASSERT_TRUE(OpenTown()) << Host().LogText();
    // Everything the answer's handler sent is in before this marker.
    ASSERT_TRUE(test_support::RoundTrip(Host()));
    EXPECT_EQ(Calls("guilds.get_guild_info").size(), guild.asksGuild ? 1u : 0u);
    EXPECT_EQ(Calls("chat.get_chats").size(), guild.asksChats ? 1u : 0u);
    EXPECT_EQ(Panel()->IsVisibleChat(), guild.asksChats);
    // Follows membership, not the call: for the join request the guild is asked for, yet nothing
    // ends up in the cache.
    EXPECT_EQ(ProfileService::Instance().GuildCache.has_value(), guild.member) << "the answer is cached";
    EXPECT_EQ(ChatService::Instance().Chats().Count(), guild.asksChats ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Profiles, GuildTest,
                         ::testing::Values(GuildCase{"NoGuild", -1, 999, false, false, false},
                                           GuildCase{"AJoinRequest", 7, 999, false, true, false},
                                           GuildCase{"AMember", 7, 10, true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Raises the guild event by hand twice and changes the cached profile in between, so the two
// outcomes differ by the state the handler finds.
TEST_F(CTownTest, AGuildChangeAsksForTheChatsOnlyWithoutAGuildChannelAndLeavingHidesTheButton) {
    switches.GuildMember = true;
    ASSERT_NO_FATAL_FAILURE(Connect());
    ASSERT_TRUE(OpenTown()) << Host().LogText();
    ASSERT_TRUE(test_support::RoundTrip(Host())) << "the chats are in";
    ASSERT_EQ(Calls("chat.get_chats").size(), 1u);
    // A precondition for the next step: with the guild channel held, the update must not ask
    // again. Without it the unchanged call count below would prove nothing.
    ASSERT_EQ(ChatService::Instance().Chats().Count(), 1);

    // Still a member, the guild channel held: the button only.
    ProfileService::Instance().OnGuildUpdated().Raise(false);
    ASSERT_TRUE(test_support::RoundTrip(Host()));
    EXPECT_EQ(Calls("chat.get_chats").size(), 1u);
    EXPECT_TRUE(Panel()->IsVisibleChat());

    // Out of the guild.
    ProfileService::Instance().ProfileCache->GuildId = -1;
    // The event does not carry the new guild id, so the cached profile is changed before it is
    // raised. The button is expected to be gone as soon as Raise returns, without a frame in
    // between.
    ProfileService::Instance().OnGuildUpdated().Raise(false);
    EXPECT_FALSE(Panel()->IsVisibleChat());
    ASSERT_TRUE(test_support::RoundTrip(Host()));
    EXPECT_EQ(Calls("chat.get_chats").size(), 1u);
}

// ----- the barrack lock -----

class BarrackLockTest : public CTownTest, public ::testing::WithParamInterface<bool> {};

// The lock comes from a flag in the local storage and overrides the server's record, which has the
// barrack unlocked in both cases.
TEST_P(BarrackLockTest, TheBarrackStaysLockedUntilTheTutorialLedThePlayerThere) {
    const bool ledThere = GetParam();
    ASSERT_NO_FATAL_FAILURE(Connect());
    // Stored before the town opens, because the lock is checked right after opening and nothing
    // later in the test would update it.
    if (ledThere) DataStorageService::Instance().Set(CTown::ONTOWNGOTOBARRACK, true, false);
    ASSERT_TRUE(OpenTown()) << Host().LogText();
    // The result of Find is dereferenced without a check, so the town's data must contain the
    // barrack.
    const auto& barrack = *BuildingsService::Instance().Buildings().Find(BuildingsService::BARRACK_ID);
    EXPECT_EQ(barrack->IsLocked.Value(), !ledThere) << "the server reports it unlocked";
    EXPECT_EQ(barrack->LockedDescription.Value(), ledThere ? "" : CTown::BARRACK_LOCK_KEY);
}

INSTANTIATE_TEST_SUITE_P(Flag, BarrackLockTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "FlagSet" : "FlagUnset"; });

// ----- the deep link -----

struct LinkCase {
    const char* name;
    const char* link;
    // The window that opens first, or none.
    bool opensQuests;
    // What is still stored after the town has taken its part: "town_hall/boss" leaves "boss",
    // while "market/packs" leaves nothing because the shop consumes the tail as well.
    const char* pending;
    // Null means that no log entry may mention the link at all, not just that there is no warning.
    const char* warning;
};

class DeepLinkTest : public CTownTest, public ::testing::WithParamInterface<LinkCase> {};

// Also covers the result of an escaped battle, since both are handled when the town is ready and
// neither may swallow the other.
TEST_P(DeepLinkTest, TheTownOpensTheKeysWindowAndLeavesTheRestPending) {
    const LinkCase& link = GetParam();
    ASSERT_NO_FATAL_FAILURE(Connect());
    // Set before the town opens, because the link is consumed during the opening.
    BuildingsService::Instance().ActionOpeningBuilding = link.link;
    // An escaped battle's result is shown in the same success step, before the link.
    ProfileService::Instance().RewardAfterLastEscapeBattle = std::vector<SubclassReward>{};
    ASSERT_TRUE(OpenTown()) << Host().LogText();
    RunFrames(3);
    auto* quests = engine::Object::FindObjectOfType<QuestsPresenter>(true);
    ASSERT_NE(quests, nullptr);
    EXPECT_EQ(quests->gameObject()->activeSelf(), link.opensQuests);
    EXPECT_NE(engine::Object::FindObjectOfType<VReward>(true), nullptr) << "the result window is made";
    // An empty reward list still counts as a result, since the optional holds a value. It has to
    // be cleared once shown, or the next visit would show it again.
    EXPECT_FALSE(ProfileService::Instance().RewardAfterLastEscapeBattle.has_value());
    EXPECT_EQ(BuildingsService::Instance().ActionOpeningBuilding, link.pending);
    if (link.warning)
        EXPECT_EQ(Warnings(link.warning), 1) << Host().LogText();
    else
        EXPECT_EQ(Host().CountLog("ActionOpeningBuilding"), 0) << Host().LogText();
}

// "gate" is consumed although it opens no window here: the pending text is empty and exactly one
// warning names the key. An empty link passes silently.
INSTANTIATE_TEST_SUITE_P(
    Links, DeepLinkTest,
    ::testing::Values(LinkCase{"GuildBoss", "town_hall/boss", false, "boss", nullptr},
                      LinkCase{"Quests", "quests", true, "", nullptr},
                      LinkCase{"Gate", "gate", false, "", "Not defined ActionOpeningBuilding key: gate"},
                      LinkCase{"Empty", "", false, "", nullptr},
                      LinkCase{"TheShopTakesItsTail", "market/packs", false, "", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// ----- the daily rewards -----

struct DailyCase {
    const char* name;
    bool takeActive;
    // Whether the dialog is expected to open by itself, without a button press.
    bool asksForTheWindow;
};

class DailyRewardsTest : public CTownTest, public ::testing::WithParamInterface<DailyCase> {};

// The calendar of the batch's answer goes to the badge service, which asks for the daily
// rewards dialog during the answer when today's reward waits (and the mission quests are past
// the introduction): the town opens its window.
TEST_P(DailyRewardsTest, TheBatchsCalendarSetsTheBadgeAndADueRewardOpensItsWindow) {
    const DailyCase& daily = GetParam();
    // A completed quest with the unlocking id meets the introduction condition in both cases,
    // which leaves take_active as the one difference between them.
    SubclassMissionQuest quest;
    quest.Qid = DailyRewardsNotificationService::QUEST_ID_TO_UNLOCK;
    quest.Type = "mission";
    quest.IsCompleted = true;
    QuestsCacheService::Instance().UpdateQuests(std::vector<SubclassMissionQuest>{quest}, std::nullopt,
                                                std::nullopt);
    // Scripted before the connection so that the start batch already receives it. The empty reward
    // list is enough, as the flag alone decides.
    Answer("profile.daily_reward.daily_reward_list",
           daily.takeActive ? R"({"code": 0, "current_day": 2, "take_active": true, "daily_rewards": []})"
                            : R"({"code": 0, "current_day": 2, "take_active": false, "daily_rewards": []})");
    ASSERT_NO_FATAL_FAILURE(Connect());
    ASSERT_TRUE(OpenTown()) << Host().LogText();
    ASSERT_TRUE(test_support::RoundTrip(Host())) << "the batch's answer is in";
    // A waiting reward shows as InProgress, a taken one as Nothing.
    EXPECT_EQ(DailyRewardsNotificationService::Instance().AvaliableRewardsFlag().Value(),
              daily.takeActive ? NotificationState::InProgress : NotificationState::Nothing);
    // The window exists in both cases, so the non-null check makes "not shown" mean hidden rather
    // than absent.
    auto* window = engine::Object::FindObjectOfType<DailyRewardsPresenter>(true);
    ASSERT_NE(window, nullptr);
    RunFrames(2);
    EXPECT_EQ(Shown(window), daily.asksForTheWindow) << Host().LogText();
}

INSTANTIATE_TEST_SUITE_P(Calendars, DailyRewardsTest,
                         ::testing::Values(DailyCase{"TodaysRewardWaits", true, true},
                                           DailyCase{"TodaysRewardTaken", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ----- Escape -----

struct EscapeCase {
    const char* name;
    bool windowOpen;
    // Has no effect when a window is open, because that branch returns before any box is answered.
    bool answerYes;
    bool quits;
};

class EscapeTest : public CTownTest, public ::testing::WithParamInterface<EscapeCase> {};

// One key press must have one effect: it closes the open window, or it brings up the quit
// question, but not both.
TEST_P(EscapeTest, EscapeAsksToQuitOnlyWithoutAnOpenWindow) {
    const EscapeCase& escape = GetParam();
    ASSERT_NO_FATAL_FAILURE(Connect());
    ASSERT_TRUE(OpenTown()) << Host().LogText();
    RunFrames(2);
    // The quests window stands in for any window. The wait matters, because a key sent before the
    // window is open would lead to the quit question.
    if (escape.windowOpen) {
        Panel()->OnQuestsPressed.Raise();
        ASSERT_TRUE(RunUntil([] { return WindowsService::Instance().HasOpenWindow(); }));
    }
    // Press and release are a frame apart, so the frame in between sees the key go down.
    engine::Input::InjectKeyDown(engine::KeyCode::Escape);
    RunFrames(1);
    engine::Input::InjectKeyUp(engine::KeyCode::Escape);
    RunFrames(1);
    if (escape.windowOpen) {
        EXPECT_FALSE(BoxShown()) << "the window manager takes the key";
        // The box is checked before and after the window closes, since the question could also
        // appear late, once no window is open any more.
        EXPECT_TRUE(RunUntil([] { return !WindowsService::Instance().HasOpenWindow(); }));
        EXPECT_FALSE(BoxShown());
        EXPECT_FALSE(engine::Application::IsQuitRequested());
        return;
    }
    ASSERT_TRUE(BoxShown());
    EXPECT_EQ(BoxText(), CTown::EXIT_REQUEST_KEY);
    AnswerBox(escape.answerYes);
    // Leaves time for the box to close and for a quit request to appear, which matters most for
    // the "No" case, where none may come.
    RunFor({1.0});
    // Quitting sets a flag that can be read here; the test process itself goes on.
    EXPECT_EQ(engine::Application::IsQuitRequested(), escape.quits);
    EXPECT_FALSE(BoxShown());
}

INSTANTIATE_TEST_SUITE_P(Keys, EscapeTest,
                         ::testing::Values(EscapeCase{"NoWindowYes", false, true, true},
                                           EscapeCase{"NoWindowNo", false, false, false},
                                           EscapeCase{"AWindowOpen", true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ----- faults -----

TEST_F(CTownTest, ARefusedStartBatchHidesTheLoadingScreenOnceItsMessageIsReadAndTheTownStaysUsable) {
    // Refuses a single call of the batch. The box is then expected to show the key "town_refused"
    // itself.
    Answer("profile.town.upgrade_view",
           R"({"code": 2, "error": "busy", "user_text": [{"key": ["town_refused"], "params": [[]]}]})");
    ASSERT_NO_FATAL_FAILURE(Connect());
    // The loading screen stays up until the box is answered, so the test waits for the box instead
    // of for a ready town.
    ASSERT_TRUE(LoadTown()) << Host().LogText();
    ASSERT_TRUE(RunUntil([] { return BoxShown(); }));
    EXPECT_EQ(BoxText(), "town_refused");
    // A long wait, to show that the screen is held by the unanswered message and does not go away
    // after a while.
    RunFor({5.0});
    EXPECT_FALSE(LoadingScreenHidden()) << "up while the message is read";
    AnswerBox(true);
    ASSERT_TRUE(RunUntil([] { return LoadingScreenHidden(); }));
    // Usable: a panel button opens its window.
    Panel()->OnQuestsPressed.Raise();
    EXPECT_TRUE(RunUntil([] {
        auto* quests = engine::Object::FindObjectOfType<QuestsPresenter>(true);
        return quests && quests->gameObject()->activeSelf();
    }));
}

// Counts handlers before and after the controller is destroyed. The test adds its own handler to
// each event, so that removing too many is noticed as well as removing too few.
TEST_F(CTownTest, TheGoneControllerLeavesTheOtherHandlersAttachedAndNothingOfItsOwn) {
    switches.GuildMember = true;
    ASSERT_NO_FATAL_FAILURE(Connect());
    ASSERT_TRUE(OpenTown()) << Host().LogText();
    // Taken before the controller goes. The view and the panel are used after that, so they must
    // not live on the controller's object.
    VTown* view = View();
    VTownPanel* panel = Panel();
    // Nine events of the view and seven of the panel. The list is kept by hand: an event missing
    // here is not checked.
    const std::vector<const rx::Event<>*> events = {
        &view->OnGatePressed,         &view->OnTownHallPressed, &view->OnMagicTowerPressed,
        &view->OnMarketPressed,       &view->OnStatuePressed,   &view->OnCavePressed,
        &view->OnBarrackPressed,      &view->OnEngineerPressed, &view->OnProfilePressed,
        &panel->OnQuestsPressed,      &panel->OnMailboxPressed, &panel->OnChatPressed,
        &panel->OnMapPressed,         &panel->OnPvpPressed,     &panel->OnGuildPressed,
        &panel->OnDailyRewardsPressed};
    int others = 0;
    // The handlers capture the local counter by reference, so their handles are kept and disposed
    // at the end, while the counter still exists.
    std::vector<rx::Disposable> mine;
    for (const auto* event : events) mine.push_back(event->Add([&others] { ++others; }));
    // The baseline of two shows that the controller attached exactly once; without it the count of
    // one below could come from a controller that had not attached at all.
    for (std::size_t i = 0; i < events.size(); ++i)
        EXPECT_EQ(events[i]->HandlerCount(), 2) << "the controller's and the test's, event " << i;

    // The frame after Destroy lets the destruction and its clean-up take place before the counts
    // are read.
    engine::Object::Destroy(Controller()->gameObject());
    RunFrames(1);
    for (std::size_t i = 0; i < events.size(); ++i)
        EXPECT_EQ(events[i]->HandlerCount(), 1) << "one detach for its one attach, event " << i;
    // Sixteen events raised once each must bring the counter to 16.
    for (const auto* event : events) event->Raise();
    EXPECT_EQ(others, static_cast<int>(events.size())) << "the test's own handlers stay";
    RunFrames(2);
    EXPECT_FALSE(WindowsService::Instance().HasOpenWindow()) << "no handler of the controller ran";

    // Its subscriptions are gone with it: a guild change and a new decoration reach nobody.
    const std::size_t chats = Calls("chat.get_chats").size();
    ProfileService::Instance().ProfileCache->GuildId = 8;
    ProfileService::Instance().OnGuildUpdated().Raise(true);
    BuildingsService::Instance().UpdateDecorations({RecordJson::FromJson<SubclassDecorations>(
        boost::json::parse(R"({"id": "deco_new", "prefab": "Well"})"))});
    ASSERT_TRUE(test_support::RoundTrip(Host()));
    RunFrames(3);
    // Compared with the earlier count rather than with zero, because a member's start-up already
    // asks for the chats.
    EXPECT_EQ(Calls("chat.get_chats").size(), chats);
    // The new decoration's prefab name serves as the search word: an attempt to place it would be
    // seen in the log.
    EXPECT_EQ(Host().CountLog("Well"), 0) << "the view was not asked to place it";
    for (auto& handle : mine) handle.Dispose();
}

// ----- the panel -----

TEST_F(CTownTest, ThePanelsButtonsReachTheControllersHandlers) {
    switches.GuildMember = true;
    std::vector<std::string> sounds;
    ASSERT_NO_FATAL_FAILURE(Connect());
    ASSERT_TRUE(OpenTown()) << Host().LogText();
    // Installed after the town has opened, so sounds played during the loading do not enter the
    // click count.
    InterfaceSound::SetPlayer([&sounds](const std::string& name) { sounds.push_back(name); });
    ASSERT_TRUE(Panel()->IsVisibleChat());
    // The guild button opens the town hall's window.
    auto* guild = engine::Object::FindObjectOfType<GuildPresenter>(true);
    ASSERT_NO_FATAL_FAILURE(Press("Guild Button"));
    EXPECT_TRUE(RunUntil([&] { return Shown(guild); })) << Host().LogText();
    // Closing takes time, hence the poll for the hidden window after the call.
    guild->GetComponent<VWindowAnimation>()->CloseHandle();
    EXPECT_TRUE(RunUntil([&] { return !Shown(guild); }));
    // The chat button opens the guild chat.
    auto* chat = engine::Object::FindObjectOfType<ChatPresenter>(true);
    ASSERT_NO_FATAL_FAILURE(Press("Chat Button"));
    EXPECT_TRUE(RunUntil([&] { return Shown(chat); })) << Host().LogText();
    // Set by the press and held while the chat is open, so new messages do not raise the badge
    // during that time.
    EXPECT_TRUE(Panel()->IgnoreNewMsgNotif) << "the chat was pressed";
    chat->GetComponent<VWindowAnimation>()->CloseHandle();
    EXPECT_TRUE(RunUntil([&] { return !Shown(chat); }));
    EXPECT_FALSE(Panel()->IgnoreNewMsgNotif) << "the chat has closed";
    // The PvP button opens the arena window, as the statue does.
    auto* arena = engine::Object::FindObjectOfType<ArenaRankPresenter>(true);
    ASSERT_NO_FATAL_FAILURE(Press("PvP Button"));
    EXPECT_TRUE(RunUntil([&] { return Shown(arena); })) << Host().LogText();
    arena->GetComponent<VWindowAnimation>()->CloseHandle();
    EXPECT_TRUE(RunUntil([&] { return !Shown(arena); }));
    const auto clicks = [&sounds] {
        return std::count(sounds.begin(), sounds.end(), AudioService::SOUND_CLICK);
    };
    // Still one after three presses, so the guild and chat buttons have played no click here.
    EXPECT_EQ(clicks(), 1) << "the PvP button's click";

    // No mail: the warning instead of the mailbox; with mail the mailbox opens.
    auto* mailBox = engine::Object::FindObjectOfType<CMailBox>(true);
    ASSERT_NO_FATAL_FAILURE(Press("Mail Button"));
    EXPECT_EQ(Toast(), VTownPanel::NO_MAILS_KEY);
    // The toast is there at once, but a mailbox would need time to open, so some frames pass
    // before its absence is checked.
    RunFrames(2);
    EXPECT_FALSE(Shown(mailBox));
    SubclassMail mail;
    mail.Id = "m1";
    MailService::Instance().SetupMails({mail});
    ASSERT_NO_FATAL_FAILURE(Press("Mail Button"));
    EXPECT_TRUE(RunUntil([&] { return Shown(mailBox); }));

    // The quests window is queued behind it.
    ASSERT_NO_FATAL_FAILURE(Press("Quests Button"));
    // The press is remembered: the quests window stays hidden behind the mailbox and opens after
    // the close, without a second press.
    RunFrames(2);
    auto* quests = engine::Object::FindObjectOfType<QuestsPresenter>(true);
    EXPECT_FALSE(Shown(quests));
    mailBox->GetComponent<VWindowAnimation>()->CloseHandle();
    EXPECT_TRUE(RunUntil([&] { return Shown(quests); }));

    // The map button clicks and leaves for the map.
    ASSERT_NO_FATAL_FAILURE(Press("Map Button"));
    // Only one more than before, so the mail and quests buttons added no click. The map comes last
    // because it leaves the town and its windows.
    EXPECT_EQ(clicks(), 2);
    EXPECT_TRUE(RunUntil([] { return engine::SceneManager::GetActiveScene().name() == MAP_SCENE; }))
        << Host().LogText();
}

TEST_F(CTownTest, ThePanelIsSetUpWithTheTownAndItsMailBadgeFollowsTheMail) {
    SubclassMail unread;
    unread.Id = "m1";
    SubclassMail read = unread;
    read.Id = "m2";
    read.Read = true;
    // Set up before the town opens, so the badge has to take over the state it finds and not just
    // react to later changes.
    MailService::Instance().SetupMails({read, unread});
    ASSERT_NO_FATAL_FAILURE(Connect());
    ASSERT_TRUE(OpenTown()) << Host().LogText();
    UIWithNotice* mails = Badge("Mail Button");
    ASSERT_NE(mails, nullptr);
    EXPECT_EQ(mails->NotificationState(), NotificationState::New);
    // Index 1 is the unread "m1", as the read mail was put first.
    MailService::Instance().MarkReadMail(MailService::Instance().Mails()[1]);
    // Mail without an unread one gives InProgress rather than Nothing, and the badge changes
    // within the call.
    EXPECT_EQ(mails->NotificationState(), NotificationState::InProgress);
    // No source for the other badges yet: they stay at Nothing.
    for (const char* button : {"Quests Button", "Chat Button", "Daily Rewards Button"}) {
        ASSERT_NE(Badge(button), nullptr) << button;
        EXPECT_EQ(Badge(button)->NotificationState(), NotificationState::Nothing) << button;
    }
}

// Builds a bare chat window with nothing but the animation, so the flag can depend on the window's
// opening and closing alone.
TEST_F(CTownTest, TheChatBadgeListensAgainOnceTheChatWindowHasClosed) {
    switches.GuildMember = true;
    ASSERT_NO_FATAL_FAILURE(Connect());
    // The chat window, wired once the scene is built and before the controller starts.
    GameObject* chat = nullptr;
    VWindowAnimation* animation = nullptr;
    // The handle is kept for the whole test, so the handler stays attached while the scene loads.
    const rx::Disposable loaded =
        engine::SceneManager::sceneLoaded().Add([&](engine::Scene, engine::LoadSceneMode) {
            engine::Transform* windows = Panel()->transform()->parent()->Find("Windows Container");
            chat = GameObject::Create("Chat", windows);
            // Deactivated before the animation is added, so the window starts out closed.
            chat->SetActive(false);
            animation = chat->AddComponent<VWindowAnimation>();
            // Connects the window to the controller's field by its name, which needs the
            // controller to exist already.
            SceneUi::Wire(*Controller(), "_chat", chat);
        });
    ASSERT_TRUE(engine::SceneManager::LoadScene(TownScene::SCENE_NAME));
    ASSERT_TRUE(WaitFor([] { return Controller() && Controller()->BatchSent(); }));
    // Proves that the handler above ran, since the pointer is set nowhere else.
    ASSERT_NE(chat, nullptr);
    ASSERT_TRUE(RunUntil([] { return LoadingScreenHidden(); }, {10.0})) << Host().LogText();

    ASSERT_NO_FATAL_FAILURE(Press("Chat Button"));
    EXPECT_TRUE(Panel()->IgnoreNewMsgNotif);
    // Waits until the opening has finished, so the next check covers the open window and not just
    // the moment of the press.
    ASSERT_TRUE(RunUntil([&] { return chat->activeSelf() && animation->IsShowed(); })) << Host().LogText();
    EXPECT_TRUE(Panel()->IgnoreNewMsgNotif) << "open: still ignored";
    animation->CloseHandle();
    ASSERT_TRUE(RunUntil([&] { return !Panel()->IgnoreNewMsgNotif; }));
}

}  // namespace
