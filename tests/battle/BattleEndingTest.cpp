#include "battle/BattleEnding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json.hpp>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattlePresenter.h"
#include "battle/CAnimationSystem.h"
#include "battle_view/Battle.h"
#include "battle_view/VReward.h"
#include "core/audio/AudioService.h"
#include "core/audio/InterfaceSound.h"
#include "core/caches/BattleCacheService.h"
#include "core/storage/DataStorageService.h"
#include "creatures/InventoryService.h"
#include "devserver/DevServer.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/fsm/StateMachine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestScene.h"
#include "net/MainServerService.h"
#include "net/api/ProfileGetLocaleResponse.h"
#include "net/api/ServerRequest.h"
#include "net/ServerSettings.h"
#include "net/services/TempPreferences.h"
#include "support/DialogsTemplate.h"
#include "support/MainServerStart.h"
#include "support/NotingMachine.h"
#include "support/RoundTrip.h"
#include "support/TestHost.h"
#include "support/UiPrefabs.h"
#include "town/BuildingsService.h"
#include "ui/DialogFixtures.h"
#include "ui/ViewFields.h"
#include "ui/dialogs/ErrorWindow.h"
#include "ui/dialogs/MessageBoxYN.h"
#include "ui/dialogs/VDialogs.h"
#include "ui/hooks/InterfaceIcons.h"
#include "ui/items/ListItemCount.h"
#include "ui/items/ListItemPresenter.h"
#include "ui/loading/VLoadingScreen.h"
#include "ui/windows/CanvasFinder.h"
#include "ui/windows/VWindowAnimation.h"

namespace {

using engine::GameObject;
using engine::SceneManager;

constexpr const char* Ticket =
    R"({"device_id":"dev-1","user_guid":"guid-1","locale":"en","client_version":"0.1.0"})";
constexpr int Own = 100234;

// The battle scene against the stand-in game server over real sockets, with the view's
// result window and dialog templates, a message box, and a trace of what the player sees
// and hears: the sounds, the music events, the boxes, dialogs and result windows.
class BattleEndingTest : public engine::testing::EngineTest {
protected:
    using Edit = std::function<void(boost::json::object& reply)>;

    void SetUp() override {
        EngineTest::SetUp();
        MainServerService::SetTicket(Ticket);
        test_support::RegisterErrorWindowPrefab();
        SceneManager::RegisterScene(
            "Boot", [] { GameObject::Create("Boot"); }, 0);
        SceneManager::RegisterScene("Town", [] { GameObject::Create("Town"); });
        SceneManager::RegisterScene("Map", [] { GameObject::Create("Map"); });
        SceneManager::RegisterScene("Battle", [this] { BuildBattleScene(); });
        InterfaceSound::SetPlayer([this](const std::string& sound) { trace.push_back("sound " + sound); });
        InterfaceIcons::SetLoader([](engine::Image* image, const std::string& icon) {
            if (image) image->SetSprite(engine::Sprite::Create(icon, {1, 1}));
        });
        InterfaceIcons::SetSpriteLoader([this](const std::string& icon) {
            sprites.push_back(std::make_unique<engine::SpriteAsset>(engine::Sprite::Create(icon, {8, 8})));
            return rx::Observable<engine::Ref<engine::SpriteAsset>>::Return(
                engine::Ref<engine::SpriteAsset>(sprites.back().get()));
        });
    }
    void TearDown() override {
        if (MainServerService::Instance().IsReady()) {
            // Out of the battle before the connection goes, so its closing is nobody's failure.
            SceneManager::LoadScene("Boot");
            RunFrames(2);
        }
        InterfaceSound::SetPlayer(nullptr);
        MainServerService::BattleId.clear();
        Battle::MissionId.clear();
        EngineTest::TearDown();
    }

    // A server whose connect reply the test edits, connected; the battle not loaded yet.
    void Start(const Edit& edit = {}, const std::vector<std::pair<const char*, const char*>>& answers = {}) {
        if (server) {
            SceneManager::LoadScene("Boot");
            RunFrames(2);
            MainServerService::ResetInstance();
        }
        devserver::Fixtures data = devserver::Fixtures::Load(KESTROM_DEVSERVER_DATA);
        boost::json::array reply = *data.Answer("battle.battle_on_connect");
        if (edit) edit(reply.at(0).as_object());
        data.SetAnswer("battle.battle_on_connect", reply);
        for (const auto& [procedure, answer] : answers)
            data.SetAnswer(procedure, boost::json::array{boost::json::parse(answer)});
        server = std::make_unique<devserver::DevServer>(std::move(data));
        MainServerService::BattleId = server->Data().Identity().BattleId;
        ASSERT_TRUE(test_support::StartMainServer(Host(), server->WebSocketUrl()));
    }

    // Loads the battle and waits until its field is built and the script's batches are played.
    void EnterBattle() {
        SceneManager::LoadScene("Battle");
        // The connect, the join and the entry go over the sockets with virtual time still.
        ASSERT_TRUE(WaitFor([&] {
            const auto calls = BattleCalls();
            return std::find(calls.begin(), calls.end(), "battle.enter") != calls.end();
        }));
        ASSERT_TRUE(Marker());
        // Then the batches play; the first turn's "start" dialogs hold the battle until they are read.
        ASSERT_TRUE(RunUntil(
            [&] {
                if (VDialogs* open = Dialogs()) open->NextPressedHandle();
                return batches == 2;
            },
            {5.0}));
        trace.clear();
    }

    void BuildBattleScene() {
        batches = 0;
        engine::testing::MakeCanvas()->gameObject()->SetTag(CanvasFinder::CANVAS_TAG);
        ui_fixtures::MakeBox<MessageBoxYN>("MessageBox");
        auto* client = GameObject::Create("Client");
        battle = client->AddComponent<Battle>();
        player = client->AddComponent<CAnimationSystem>();
        player->BattleView = battle;
        presenter = client->AddComponent<BattlePresenter>();
        GameObject* templates = GameObject::Create("Templates");
        templates->SetActive(false);
        ui_fixtures::SetField(*battle, "_rewardTemplate", RewardTemplate(templates->transform()));
        ui_fixtures::SetField(*battle, "_dialogsTemplate",
                              test_support::MakeDialogsTemplate(templates->transform()));
        auto* music = GameObject::Create("Music")->AddComponent<engine::StateMachine>();
        music->SetFsm(test_support::NotingMachine(
            trace, "music",
            {AudioService::EVENT_STOP_BATTLE_THEME, AudioService::EVENT_LOOP_WIN_MUSIC,
             AudioService::EVENT_LOOP_LOSE_MUSIC, AudioService::EVENT_MUSIC_FADE_OUT}));

        presenter->OnLoadTemplates.Add([](const std::vector<std::string>&, const auto& done) { done(); });
        presenter->InstantiateTeamsCallback = [](const auto&, const auto&, const auto&,
                                                 BattlePresenter::Continuation done) { done(); };
        presenter->LoadMapCallback = [](const std::string&, BattlePresenter::Continuation done) { done(); };
        // As the view does once the field is shown: the start goes on.
        presenter->ShowMapCallback = [this] { battle->OnLoadingScreenHidden.Raise(); };
        player->OnAtomsPlayed.Add([this] { ++batches; });
    }

    // The result window as content makes it: its animation, the titles, the reward tiles
    // (the first child of the scroll's content is the template) and the message.
    GameObject* RewardTemplate(engine::Transform* parent) {
        GameObject* root =
            engine::testing::MakeRect("Reward", parent, engine::Rect(0, 0, 100, 100))->gameObject();
        root->AddComponent<VWindowAnimation>();
        std::vector<engine::Ref<GameObject>> titles{GameObject::Create("Win", root->transform()),
                                                    GameObject::Create("Lose", root->transform())};
        GameObject* scrollObject = GameObject::Create("Rewards", root->transform());
        auto* scroll = scrollObject->AddComponent<engine::ScrollRect>();
        auto* content =
            engine::testing::MakeRect("Content", scrollObject->transform(), engine::Rect(0, 0, 500, 100));
        scroll->SetContent(content);
        GameObject* tile = GameObject::Create("Tile", content->transform());
        auto* count = tile->AddComponent<ListItemCount>();
        count->SetIconImage(GameObject::Create("Icon", tile->transform())->AddComponent<engine::Image>());
        count->SetCountText(GameObject::Create("Count", tile->transform())->AddComponent<engine::Text>());
        tile->AddComponent<ListItemPresenter>();
        // Hidden until filled.
        scrollObject->SetActive(false);
        auto* reward = root->AddComponent<VReward>();
        ui_fixtures::SetField(*reward, "_resultTitles", titles);
        ui_fixtures::SetField(*reward, "_rewardsScroll", scroll);
        ui_fixtures::SetField(*reward, "_text",
                              GameObject::Create("Message", root->transform())->AddComponent<engine::Text>());
        return root;
    }

    void Publish(const std::string& atoms) {
        const int before = batches;
        server->Publish("battle." + server->Data().Identity().BattleId, boost::json::parse(atoms));
        // In over the socket with virtual time still, then played.
        ASSERT_TRUE(Marker());
        ASSERT_TRUE(RunUntil([&] { return batches == before + 1; }, {5.0}));
    }

    // The result window on the canvas, null while there is none.
    static VReward* Window() {
        engine::Canvas* canvas = CanvasFinder::DefaultCanvas();
        return canvas ? canvas->gameObject()->GetComponentInChildren<VReward>() : nullptr;
    }
    static VDialogs* Dialogs() {
        engine::Canvas* canvas = CanvasFinder::DefaultCanvas();
        return canvas ? canvas->gameObject()->GetComponentInChildren<VDialogs>() : nullptr;
    }
    static MessageBoxYN* OpenBox() {
        MessageBoxYN* box = MessageBoxYN::Instance();
        return box && box->gameObject()->activeSelf() ? box : nullptr;
    }
    static bool ErrorShown() {
        ErrorWindow* window = ErrorWindow::Instance();
        return window && window->gameObject()->activeSelf();
    }
    static std::string Message(VReward& window) {
        return window.transform()->Find("Message")->GetComponent<engine::Text>()->text();
    }
    // The reward tiles shown: "<count> <id>" each, none while the scroll is hidden.
    static std::vector<std::string> Tiles(VReward& window) {
        std::vector<std::string> tiles;
        engine::ScrollRect* scroll = window.RewardsScroll();
        if (!scroll->gameObject()->activeSelf()) return tiles;
        engine::Transform* content = scroll->content()->transform();
        for (int i = 0; i < content->childCount(); ++i)
            if (content->GetChild(i)->gameObject()->activeSelf())
                tiles.push_back(content->GetChild(i)->GetComponent<ListItemCount>()->CountText()->text());
        return tiles;
    }
    static bool WinTitle(VReward& window) {
        return window.transform()->Find("Win")->gameObject()->activeSelf();
    }

    // What was heard, without the machine's event data.
    std::vector<std::string> Heard() const {
        std::vector<std::string> heard;
        for (const std::string& line : trace) heard.push_back(line.substr(0, line.find(" int=")));
        return heard;
    }
    std::vector<std::string> BattleCalls() const {
        std::vector<std::string> names;
        for (const auto& call : server->Calls())
            if (call.Procedure.rfind("battle.", 0) == 0) names.push_back(call.Procedure);
        return names;
    }
    // Every message sent before it has reached the server, and every answer and event the
    // server sent before it has been handled.
    bool Marker() { return test_support::RoundTrip(Host()); }
    // Virtual time until the window's closing animation has ended and its action has run.
    bool Closed(engine::Ref<GameObject> window) {
        return RunUntil([&] { return !window || !window->activeSelf(); });
    }
    std::string Topic() const { return "battle." + server->Data().Identity().BattleId; }
    static std::string ActiveScene() { return SceneManager::GetActiveScene().name(); }

    static std::string EndAtom(int winner, bool surrender) {
        return R"([{"atom":"BattleEnd","winner":)" + std::to_string(winner) + R"(,"surrender":)" +
               (surrender ? "true" : "false") + "}]";
    }
    static std::string RewardBatch(int user, const char* desc) {
        return R"([{"atom":"BattleReward","uid":)" + std::to_string(user) +
               R"(,"reward":[{"id":"gold","count":150},{"id":"gem","count":2}],"desc":)" + desc + "}]";
    }

    services_test::TempPreferences prefs;
    std::unique_ptr<devserver::DevServer> server;
    Battle* battle = nullptr;
    CAnimationSystem* player = nullptr;
    BattlePresenter* presenter = nullptr;
    int batches = 0;
    std::vector<std::string> trace;
    std::vector<std::unique_ptr<engine::SpriteAsset>> sprites;
};

constexpr const char* WinAndStartDialogs = R"([
    {"character":"elder","icon":"npc/elder","show_time":"start","side":0,"text":"start_line"},
    {"character":"elder","icon":"npc/elder","show_time":"win","side":1,"text":"win_line"}])";

TEST_F(BattleEndingTest,
       WonBySurrenderTheNoticeThenTheWinDialogsThenTheWindowFilledByTheRewardThenBackToTheMap) {
    Start([](boost::json::object& reply) { reply["dialogs"] = boost::json::parse(WinAndStartDialogs); });
    EnterBattle();
    server->Publish(Topic(), boost::json::parse(EndAtom(Own, true)));
    ASSERT_TRUE(Marker());
    ASSERT_TRUE(RunUntil([&] { return OpenBox() != nullptr; }, {5.0}));
    // The notice comes alone: no dialog, no window, nothing heard but the box itself.
    EXPECT_EQ(Dialogs(), nullptr);
    EXPECT_EQ(Window(), nullptr);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"sound KestromAudio / Window"}));
    OpenBox()->OnClickYes();
    OpenBox()->GetComponent<VWindowAnimation>()->CloseHandle();
    trace.clear();

    ASSERT_TRUE(RunUntil([&] { return Dialogs() != nullptr; }, {5.0}));
    EXPECT_EQ(Window(), nullptr);
    // Only the "win" line plays: one press ends the dialogs.
    RunFor({0.5});
    Dialogs()->NextPressedHandle();
    ASSERT_TRUE(RunUntil([&] { return Window() != nullptr; }, {5.0}));
    EXPECT_EQ(Dialogs(), nullptr);
    VReward& window = *Window();
    EXPECT_TRUE(WinTitle(window));
    EXPECT_EQ(Heard(),
              (std::vector<std::string>{"sound KestromAudio / Win", "music KestromAudio / StopBattleTheme",
                                        "music KestromAudio / LoopWinMusic"}));
    EXPECT_TRUE(Tiles(window).empty());

    // The reward arrives after the window: it fills it, with its descriptions as the message.
    Publish(RewardBatch(Own, R"([{"key":["well_fought"],"params":[]}])"));
    RunFrames(2);
    EXPECT_EQ(Tiles(window), (std::vector<std::string>{"150", "2"}));
    EXPECT_EQ(Message(window), "well_fought");
    EXPECT_EQ(InventoryService::Instance().GetCountItem("gold"), 150);

    // Closing leaves the battle, leaves the topic once and goes back to the map.
    window.GetComponent<VWindowAnimation>()->CloseHandle();
    ASSERT_TRUE(Closed(window.gameObject()));
    ASSERT_TRUE(WaitFor([&] { return ActiveScene() == "Map"; }));
    ASSERT_TRUE(Marker());
    EXPECT_EQ(BattleCalls(),
              (std::vector<std::string>{"battle.battle_on_connect", "battle.enter", "battle.leave"}));
    EXPECT_EQ(server->TopicChanges(),
              (std::vector<std::string>{"subscribe " + Topic(), "unsubscribe " + Topic()}));
    EXPECT_EQ(Heard().back(), "music KestromAudio / MusicFadeOut");
    EXPECT_FALSE(ErrorShown());
}

TEST_F(BattleEndingTest, LostTheWindowComesAtOnceWithoutDialogsAndAnEarlierRewardWithoutDescriptionsFillsIt) {
    Start([](boost::json::object& reply) { reply["dialogs"] = boost::json::parse(WinAndStartDialogs); });
    EnterBattle();
    Publish(RewardBatch(Own, "null"));
    server->Publish(Topic(), boost::json::parse(EndAtom(0, true)));
    ASSERT_TRUE(Marker());
    // The window is there as soon as the end atom's batch is over.
    ASSERT_TRUE(RunUntil([&] { return batches == 4; }, {5.0}));
    ASSERT_NE(Window(), nullptr);
    VReward& window = *Window();
    EXPECT_FALSE(WinTitle(window));
    EXPECT_EQ(OpenBox(), nullptr);
    EXPECT_EQ(Dialogs(), nullptr);
    RunFrames(1);
    EXPECT_EQ(Tiles(window), (std::vector<std::string>{"150", "2"}));
    EXPECT_EQ(Message(window), "");
    EXPECT_EQ(Heard(),
              (std::vector<std::string>{"sound KestromAudio / Lose", "music KestromAudio / StopBattleTheme",
                                        "music KestromAudio / LoopLoseMusic"}));
}

// The end runs once per battle: a second end atom, or one after the join found the battle
// decided, opens no second result window and plays no second end.
TEST_F(BattleEndingTest, TheEndRunsOncePerBattle) {
    struct Case {
        const char* name;
        bool decidedAtTheJoin;
    };
    for (const Case& c :
         {Case{"a second end atom", false}, Case{"an end atom after the join found the battle lost", true}}) {
        SCOPED_TRACE(c.name);
        if (c.decidedAtTheJoin) {
            Start([](boost::json::object& reply) {
                reply["player_data"].as_array().at(0).as_object()["lose"] = true;
            });
            SceneManager::LoadScene("Battle");
            // The join goes out once the scene starts; its answer is in after the marker below.
            ASSERT_TRUE(WaitFor([&] {
                const auto calls = BattleCalls();
                return std::find(calls.begin(), calls.end(), "battle.battle_on_connect") != calls.end();
            }));
        } else {
            Start();
            EnterBattle();
            Publish(EndAtom(0, false));
        }
        // The join's and the entry's answers come over the socket with virtual time still;
        // between them the end's delay runs, a step at a time, once what was sent is in.
        for (int step = 0; step < 100 && Window() == nullptr; ++step) {
            ASSERT_TRUE(Marker());
            RunFor({0.05});
        }
        ASSERT_NE(Window(), nullptr);
        Publish(EndAtom(0, false));
        RunFor({3.0});
        engine::Canvas* canvas = CanvasFinder::DefaultCanvas();
        EXPECT_EQ(canvas->gameObject()->GetComponentsInChildren<VReward>(true).size(), 1u);
        const auto heard = Heard();
        EXPECT_EQ(std::count(heard.begin(), heard.end(), "sound KestromAudio / Lose"), 1);
        EXPECT_EQ(std::count(heard.begin(), heard.end(), "music KestromAudio / LoopLoseMusic"), 1);
        trace.clear();
    }
}

TEST_F(BattleEndingTest, OnlyThePlayersOwnRewardGoesIntoTheInventoryAndNoneInAnArenaBattle) {
    struct Case {
        const char* name;
        const char* battleType;
        int user;
        int gold;
    };
    for (const Case& c : {Case{"the player's own, in a mission", "mission", Own, 150},
                          Case{"another player's, in a mission", "mission", 77, 0},
                          Case{"the player's own, in the arena", "arena", Own, 0}}) {
        SCOPED_TRACE(c.name);
        InventoryService::Instance().SetupItems({});
        Start([&](boost::json::object& reply) { reply["battle_type"] = c.battleType; });
        EnterBattle();
        Publish(RewardBatch(c.user, "null"));
        EXPECT_EQ(InventoryService::Instance().GetCountItem("gold"), c.gold);
        // Every user's reward is kept for the window all the same.
        ASSERT_TRUE(presenter->Ending().Rewards().contains(c.user));
        EXPECT_EQ(presenter->Ending().Rewards().at(c.user)->Rewards.size(), 2u);
    }
}

TEST_F(BattleEndingTest, AFailedLeaveIsShownAndTheBattleSceneStays) {
    Start({}, {{"battle.leave", R"({"code":1,"error":"no such battle"})"}});
    EnterBattle();
    presenter->ExitHandle();
    ASSERT_TRUE(WaitFor([&] { return ErrorShown(); }));
    ASSERT_TRUE(Marker());
    RunFrames(2);
    EXPECT_EQ(ActiveScene(), "Battle");
    EXPECT_EQ(server->TopicChanges(), (std::vector<std::string>{"subscribe " + Topic()}));
    EXPECT_TRUE(DataStorageService::Instance().Get<bool>(BattleEnding::FIRST_MISSION_TUTORIAL, true, false));
}

// The loading screen the leave shows may be taken over before it is up (a later show or a
// hide): the leave goes on all the same rather than wait for ever.
TEST_F(BattleEndingTest, ALeaveGoesOnWhenItsLoadingScreenIsTakenOver) {
    engine::Resources::RegisterPrefab(VLoadingScreen::PREFAB_NAME, [](GameObject& root) {
        auto* group = root.AddComponent<engine::CanvasGroup>();
        ui_fixtures::SetField(*root.AddComponent<VLoadingScreen>(), "_canvasGroup", group);
    });
    Start();
    EnterBattle();
    presenter->ExitHandle();
    VLoadingScreen::Instance()->SetVisible(false);
    ASSERT_TRUE(WaitFor([&] { return ActiveScene() == "Map"; }));
    ASSERT_TRUE(Marker());
    EXPECT_EQ(BattleCalls().back(), "battle.leave");
    EXPECT_FALSE(ErrorShown());
}

TEST_F(BattleEndingTest, TheWayBackByTheBattlesTypeAndTheFirstMission) {
    struct Case {
        const char* name;
        const char* battleType;
        int markerId;
        const char* scene;
        const char* buildingAction;
        bool flagAfter;
    };
    const Case cases[] = {
        {"the first mission, to the town with the tutorial over", "mission", 0, "Town", "", false},
        {"a later mission, to the map", "mission", 1, "Map", "", true},
        {"an arena battle, to the statue", "arena", 1, "Town", "statue", true},
        {"a guild boss, to the town hall", "guild_boss", 1, "Town", "town_hall/boss", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataStorageService::Instance().Delete(BattleEnding::FIRST_MISSION_TUTORIAL, false);
        BuildingsService::Instance().ActionOpeningBuilding.clear();
        Start([&](boost::json::object& reply) {
            reply["battle_type"] = c.battleType;
            reply["marker_id"] = c.markerId;
        });
        EnterBattle();
        presenter->ExitHandle();
        ASSERT_TRUE(WaitFor([&] { return ActiveScene() == c.scene; }));
        ASSERT_TRUE(Marker());
        EXPECT_EQ(BuildingsService::Instance().ActionOpeningBuilding, c.buildingAction);
        EXPECT_EQ(DataStorageService::Instance().Get<bool>(BattleEnding::FIRST_MISSION_TUTORIAL, true, false),
                  c.flagAfter);
        // The flag is the player's on the server.
        const auto calls = server->Calls();
        const bool stored = std::any_of(calls.begin(), calls.end(), [](const auto& call) {
            return call.Procedure == "profile.set_client_data" &&
                   boost::json::serialize(call.Arguments).find(BattleEnding::FIRST_MISSION_TUTORIAL) !=
                       std::string::npos;
        });
        EXPECT_EQ(stored, !c.flagAfter);
        EXPECT_EQ(Heard().back(), "music KestromAudio / MusicFadeOut");
    }
}

TEST_F(BattleEndingTest, InAReplayTheEndDoesNothingAndTheExitGoesBackWithoutTheServerEndingTheReplay) {
    Start();
    // A player past the first battle.
    DataStorageService::Instance().Set<bool>(BattleEnding::FIRST_MISSION_TUTORIAL, false, false);
    BattleCacheService::Instance().IsReplay = true;
    SceneManager::LoadScene("Battle");
    RunFrames(2);
    player->OnEndBattle.Raise(Own, true);
    RunFor({3.0});
    EXPECT_EQ(Window(), nullptr);
    EXPECT_EQ(OpenBox(), nullptr);
    EXPECT_TRUE(trace.empty());

    presenter->ExitHandle();
    ASSERT_TRUE(WaitFor([&] { return ActiveScene() == "Map"; }));
    ASSERT_TRUE(Marker());
    EXPECT_TRUE(BattleCalls().empty());
    EXPECT_FALSE(BattleCacheService::Instance().IsReplay);
}

TEST_F(BattleEndingTest, ABattleDecidedBeforeTheJoinGoesStraightToItsWindowFromUnderTheLoadingScreen) {
    engine::Resources::RegisterPrefab(VLoadingScreen::PREFAB_NAME, [](GameObject& root) {
        auto* group = root.AddComponent<engine::CanvasGroup>();
        ui_fixtures::SetField(*root.AddComponent<VLoadingScreen>(), "_canvasGroup", group);
    });
    struct Case {
        const char* name;
        std::size_t loser;
        bool won;
    };
    for (const Case& c : {Case{"lost: the window waits for the player's reward", 0, false},
                          Case{"won: the window is filled at once with nothing", 1, true}}) {
        SCOPED_TRACE(c.name);
        trace.clear();
        Start([&](boost::json::object& reply) {
            reply["dialogs"] = boost::json::parse(WinAndStartDialogs);
            reply["player_data"].as_array().at(c.loser).as_object()["lose"] = true;
        });
        // As the mission window enters a battle.
        VLoadingScreen::Instance()->SetVisible(true);
        SceneManager::LoadScene("Battle");
        ASSERT_TRUE(WaitFor([&] { return Window() != nullptr; }));
        VReward& window = *Window();
        ASSERT_TRUE(RunUntil([] { return !VLoadingScreen::Instance()->gameObject()->activeSelf(); }, {5.0}));
        EXPECT_EQ(WinTitle(window), c.won);
        // No notice, no dialogs, no field, no entry.
        EXPECT_EQ(OpenBox(), nullptr);
        EXPECT_EQ(Dialogs(), nullptr);
        ASSERT_TRUE(Marker());
        EXPECT_EQ(BattleCalls(), (std::vector<std::string>{"battle.battle_on_connect"}));
        EXPECT_FALSE(battle->TeamId.has_value());
        RunFrames(2);
        EXPECT_TRUE(Tiles(window).empty());
        if (!c.won) {
            // The batches play without a field: the player's reward fills the window.
            Publish(RewardBatch(Own, "null"));
            RunFrames(1);
            EXPECT_EQ(Tiles(window), (std::vector<std::string>{"150", "2"}));
        }
        EXPECT_EQ(Heard(),
                  (std::vector<std::string>{
                      c.won ? "sound KestromAudio / Win" : "sound KestromAudio / Lose",
                      "music KestromAudio / StopBattleTheme",
                      c.won ? "music KestromAudio / LoopWinMusic" : "music KestromAudio / LoopLoseMusic"}));
        trace.clear();
        // The window closes into the leave, which waits for the loading screen to be shown.
        window.GetComponent<VWindowAnimation>()->CloseHandle();
        ASSERT_TRUE(Closed(window.gameObject()));
        ASSERT_TRUE(RunUntil(
            [] { return VLoadingScreen::Instance()->GetComponent<engine::CanvasGroup>()->alpha() >= 1.0f; }));
        ASSERT_TRUE(WaitFor([&] { return ActiveScene() == "Map"; }));
        ASSERT_TRUE(Marker());
        EXPECT_EQ(BattleCalls().back(), "battle.leave");
    }
}

}  // namespace
