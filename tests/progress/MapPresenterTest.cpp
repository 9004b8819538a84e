/*
 * Runs the map scene as a player uses it: stepping through companies, pressing markers, opening
 * windows and leaving for the town. SetUp fills the caches with the server's campaign and
 * registers the scenes; LoadMap must come after that, and after any stored state or highlight a
 * test wants, because the presenter picks these up when the scene starts. The tests then act
 * through buttons, marker events, the keyboard or pushes into the caches, and read the result from
 * the scene's objects and the player's stored data. A derived fixture adds a running server for
 * the quests window.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <array>
#include <memory>
#include "core/CoreFixtures.h"
#include "core/audio/InterfaceSound.h"
#include "core/caches/MapCacheService.h"
#include "core/storage/DataStorageService.h"
#include "core/text/LocalizationService.h"
#include "devserver/DevServer.h"
#include "engine/camera/Camera.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "net/MainServerService.h"
#include "net/api/SubclassBuildings.h"
#include "net/api/SubclassTranslation.h"
#include "progress/IMapCompanyView.h"
#include "progress/IQuestNotices.h"
#include "progress/MapPresenter.h"
#include "progress/MarkerInformationPresenter.h"
#include "progress/QuestsCacheService.h"
#include "progress/QuestsPresenter.h"
#include "progress/MapFixtures.h"
#include "support/MainServerStart.h"
#include "town/BuildingsService.h"
#include "ui/dialogs/VWarning.h"
#include "ui/widgets/ButtonWarningDisable.h"
#include "ui/windows/WindowsService.h"

namespace {

using core_fixtures::Source;
using engine::GameObject;
using engine::SceneManager;
using engine::Vector3;
using map_fixtures::LookOf;
using map_fixtures::Marker;

// A push that names one company with a single marker; fields other than the ids and the pass flag
// keep their defaults.
SubclassCompany Pushed(int companyId, int markerId, bool pass) {
    SubclassCompany company;
    company.Id = companyId;
    SubclassMarkers marker;
    marker.MapId = companyId;
    marker.MarkerId = markerId;
    marker.Pass = pass;
    company.Markers = {marker};
    return company;
}

class MapPresenterTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SubclassTranslation translation;
        translation.Key = "en";
        translation.LanguageValues = {{"map_forest", "Forest"},
                                      {"map_caves", "Caves"},
                                      {"map_peaks", "Peaks"},
                                      {MapPresenter::NO_MORE_COMPANY_WARNING, "No more maps"}};
        LocalizationService::Instance().SetTranslation(translation);
        InterfaceSound::SetPlayer([this](const std::string& name) { sounds.push_back(name); });
        // The caches have to be full before the scene loads, since the markers are built from
        // them.
        map_fixtures::FillCaches();
        MapScene::Register();
        // An empty scene, there so that leaving the map has somewhere to go.
        SceneManager::RegisterScene("Town", [] {});
    }
    // Each load makes a new presenter, so the pointer is looked up again here; one kept from an
    // earlier load belongs to a scene that is gone.
    void LoadMap() {
        ASSERT_TRUE(SceneManager::LoadScene(MapScene::SCENE_NAME));
        RunFrames(2);
        presenter = engine::Object::FindObjectOfType<MapPresenter>();
        ASSERT_NE(presenter, nullptr);
    }
    std::string CompanyName() {
        return GameObject::Find("Canvas/Company Name")->GetComponent<engine::Text>()->text();
    }
    // The search starts at the canvas's transform, which also finds a hidden button: a test reads
    // activeSelf() as false on Previous Company this way.
    ButtonWarningDisable* Button(const char* name) {
        return GameObject::Find("Canvas")->transform()->Find(name)->GetComponent<ButtonWarningDisable>();
    }
    void Click(engine::Button* button) {
        button->onClick().Invoke();
        RunFrames(1);
    }
    // The argument false leaves out inactive objects, so path points that are hidden do not count.
    int ActivePaths() {
        return static_cast<int>(
            GameObject::Find("Map/Paths")->GetComponentsInChildren<MapMarker>(false).size());
    }
    Vector3 CameraPosition() { return engine::Camera::main()->transform()->position(); }
    // Gives an empty string when nothing has been stored yet.
    std::string Stored() {
        return DataStorageService::Instance()
            .GetText(MapPresenter::STORE_MAP_CONTAINER_KEY, false)
            .value_or("");
    }

    // Escape closes the open window, and only a later Escape leaves the map.
    void EscapeClosesTheWindowThenLeaves() {
        engine::Input::InjectKeyDown(engine::KeyCode::Escape);
        RunFrames(1);
        // The key is released so that the second InjectKeyDown counts as a new press, and a second
        // passes for the window to close.
        engine::Input::InjectKeyUp(engine::KeyCode::Escape);
        RunFor({1.0});
        EXPECT_EQ(SceneManager::GetActiveScene().name(), MapScene::SCENE_NAME);
        EXPECT_FALSE(WindowsService::Instance().HasOpenWindow());
        engine::Input::InjectKeyDown(engine::KeyCode::Escape);
        RunFrames(3);
        EXPECT_EQ(SceneManager::GetActiveScene().name(), "Town");
    }

    MapPresenter* presenter = nullptr;
    std::vector<std::string> sounds;
};

TEST_F(MapPresenterTest, MarkersTakeTheirStatesFromTheCampaign) {
    // 1.6 is highlighted and open; 1.5 is highlighted but passed and not repeatable.
    MapCacheService::Instance().SetMissionsToHiglight(
        std::vector<SubclassFromMissions>{Source(1, 5), Source(1, 6)});
    LoadMap();
    struct Case {
        int map, marker;
        int state;
        const char* look;
        bool questMark;
    };
    // The state is a set of flags. 1.4 is passed but repeatable, so it stays enabled; 1.5 is
    // passed for good and has no flag left, not even Quest, although it is highlighted; 1.6 is the
    // next mission and highlighted, so it has Enabled, Current and Quest together.
    const Case forest[] = {
        {1, 4, MapMarker::Repeatable | MapMarker::Enabled, "default", false},  // passed, repeatable
        {1, 5, MapMarker::None, "disabled", false},                            // passed, played once
        {1, 6, MapMarker::Enabled | MapMarker::Current | MapMarker::Quest, "current", true},  // the next one
    };
    EXPECT_EQ(CompanyName(), "Forest");
    for (const Case& c : forest) {
        SCOPED_TRACE(testing::Message() << c.map << "." << c.marker);
        MapMarker* view = Marker(c.map, c.marker);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->State(), c.state);
        EXPECT_EQ(LookOf(*view), c.look);
        EXPECT_EQ(view->QuestObject()->activeSelf(), c.questMark);
    }
    EXPECT_EQ(ActivePaths(), 2) << "mission 1.4 draws two path points";
    // Path points are MapMarker objects too, but they carry no state and show the disabled look.
    for (MapMarker* point : GameObject::Find("Map/Paths")->GetComponentsInChildren<MapMarker>(false)) {
        EXPECT_EQ(point->State(), MapMarker::None);
        EXPECT_EQ(LookOf(*point), "disabled");
    }

    // The caves repeat every marker; the last one, not passed, is the current one and
    // loses its repeatable flag.
    Click(Button("Next Company"));
    EXPECT_EQ(CompanyName(), "Caves");
    const Case caves[] = {
        {2, 1, MapMarker::Repeatable | MapMarker::Enabled, "default", false},
        {2, 2, MapMarker::Enabled | MapMarker::Current, "current", false},
    };
    for (const Case& c : caves) {
        SCOPED_TRACE(testing::Message() << c.map << "." << c.marker);
        MapMarker* view = Marker(c.map, c.marker);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->State(), c.state);
        EXPECT_EQ(LookOf(*view), c.look);
    }
    EXPECT_EQ(ActivePaths(), 1) << "the forest's points are gone, mission 2.2 draws one";
    // The forest needed three marker views and the caves need two, so the inactive third one has
    // to be left out of the count.
    const auto views = GameObject::Find("Map/Markers")->GetComponentsInChildren<MapMarker>(false);
    EXPECT_EQ(views.size(), 2u) << "the third view is hidden";
}

TEST_F(MapPresenterTest, CompaniesAreSteppedByIdAcrossAGap) {
    LoadMap();
    EXPECT_EQ(presenter->CurrentCompany(), 1) << "no stored state: the first company";
    EXPECT_EQ(engine::Object::FindObjectOfType<IMapCompanyView>(), presenter) << "what the quests window redraws";
    // The two ends behave differently: before the first company the button is hidden, while after
    // the last one it stays as a disabled button that answers a press with a warning.
    EXPECT_FALSE(Button("Previous Company")->gameObject()->activeSelf());
    // Two steps lead from 1 to 2 and from 2 to 4, because the next existing id is taken and not
    // the current id plus one.
    Click(Button("Next Company"));
    Click(Button("Next Company"));
    EXPECT_EQ(presenter->CurrentCompany(), 4) << "company 3 does not exist";
    EXPECT_EQ(CompanyName(), "Peaks");
    ButtonWarningDisable* next = Button("Next Company");
    EXPECT_FALSE(next->interactable());
    EXPECT_TRUE(next->EnableWarningOnDisable());
    EXPECT_TRUE(Button("Previous Company")->gameObject()->activeSelf());

    next->onWarningClick().Invoke();
    EXPECT_TRUE(VWarning::Instance()->gameObject()->activeSelf());
    EXPECT_EQ(VWarning::Instance()->GetComponentInChildren<engine::Text>(true)->text(), "No more maps");

    // Going back skips the missing id as well, from 4 to 2, and the next button returns to normal.
    Click(Button("Previous Company"));
    EXPECT_EQ(presenter->CurrentCompany(), 2);
    EXPECT_TRUE(Button("Next Company")->interactable());
    EXPECT_FALSE(Button("Next Company")->EnableWarningOnDisable());
}

TEST_F(MapPresenterTest, TheCameraAndTheCompanyAreKeptInThePlayersClientData) {
    // First visit: the camera stays where the scene put it, the first company is shown,
    // and leaving stores both.
    LoadMap();
    // Read before leaving, since the camera goes with the scene; the stored text must hold the
    // same three numbers.
    const Vector3 scenePosition = CameraPosition();
    ASSERT_TRUE(SceneManager::LoadScene("Town"));
    RunFrames(1);
    EXPECT_EQ(Stored(), R"({"CompanyIndex":1,"CameraPosition":[0.0,18.0,-12.0]})");
    EXPECT_EQ(scenePosition, Vector3(0, 18, -12));

    struct Case {
        const char* stored;
        int company;
        Vector3 camera;
    };
    // The first state is valid and restored as it is. In the second, both parts fall back
    // independently of an error: company 3 is missing, so company 1 is shown, and one number is no
    // position, so the camera stays at the scene's (0, 18, -12).
    const Case cases[] = {
        {R"({"CompanyIndex":4,"CameraPosition":[5.5,18.0,-3.0]})", 4, {5.5f, 18, -3}},
        // A company the player no longer has, and a position that is not three numbers.
        {R"({"CompanyIndex":3,"CameraPosition":[1.0]})", 1, {0, 18, -12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Written before each load, because leaving the map in the previous round stored that
        // round's own state over it.
        DataStorageService::Instance().SetText(MapPresenter::STORE_MAP_CONTAINER_KEY, c.stored, false);
        LoadMap();
        EXPECT_EQ(presenter->CurrentCompany(), c.company);
        EXPECT_EQ(CameraPosition(), c.camera);
        ASSERT_TRUE(SceneManager::LoadScene("Town"));
        RunFrames(1);
    }

    // A marker press remembers where the camera was; leaving stores it with the company.
    LoadMap();
    // The press happens at (-2, 18, 1) and the camera then moves to (9, 18, 9). The stored text
    // must have the first position, which shows that a remembered press goes before the camera's
    // place on leaving. Marker 1.6 is there because the last round stored company 1.
    engine::Camera::main()->transform()->SetPosition(Vector3(-2, 18, 1));
    engine::PointerEventData press(nullptr);
    Marker(1, 6)->OnPressed.Raise(press);
    engine::Camera::main()->transform()->SetPosition(Vector3(9, 18, 9));
    ASSERT_TRUE(SceneManager::LoadScene("Town"));
    RunFrames(1);
    EXPECT_EQ(Stored(), R"({"CompanyIndex":1,"CameraPosition":[-2.0,18.0,1.0]})");
    EXPECT_FALSE(MapCacheService::Instance().MissionsToHighlight.has_value()) << "forgotten with the scene";
}

TEST_F(MapPresenterTest, APressOpensTheMissionWindowAndEscapeLeavesOnlyWithoutAWindow) {
    LoadMap();
    engine::PointerEventData press(nullptr);
    Marker(1, 5)->OnPressed.Raise(press);
    EXPECT_FALSE(WindowsService::Instance().HasOpenWindow())
        << "a passed mission of the forest ignores presses";

    Marker(1, 4)->OnPressed.Raise(press);
    RunFrames(1);
    // The argument true includes inactive objects, so the window is found whether it is shown or
    // not, and the checks below decide.
    auto* window = engine::Object::FindObjectOfType<MarkerInformationPresenter>(true);
    ASSERT_TRUE(window->Mission().has_value());
    EXPECT_EQ(window->Mission()->MarkerId, 4);
    EXPECT_TRUE(window->gameObject()->activeSelf());
    EXPECT_TRUE(WindowsService::Instance().HasOpenWindow());
    // One sound for two presses: the press on 1.5 that was ignored played nothing.
    EXPECT_EQ(sounds, std::vector<std::string>{"KestromAudio / Window"});

    EscapeClosesTheWindowThenLeaves();
}

// The map against the stand-in server, which answers what the quests window asks when shown.
class MapQuestsWindowTest : public MapPresenterTest {
protected:
    void SetUp() override {
        MapPresenterTest::SetUp();
        // Started after the base SetUp has filled the caches, so the map itself is built from the
        // same campaign as in the other tests and the server answers what the window asks.
        server = std::make_unique<devserver::DevServer>(devserver::Fixtures::Load(KESTROM_DEVSERVER_DATA));
        // The ticket is set before the connection is started.
        MainServerService::SetTicket(R"({"device_id":"dev-1","user_guid":"g-1"})");
        ASSERT_TRUE(test_support::StartMainServer(Host(), server->WebSocketUrl()));
    }
    // Counts calls that came inside a batch; the same procedure called by itself would not be
    // counted.
    int Asked(const std::string& procedure) const {
        int count = 0;
        for (const auto& call : server->Calls()) count += call.InBatch && call.Procedure == procedure;
        return count;
    }
    std::unique_ptr<devserver::DevServer> server;
};

TEST_F(MapQuestsWindowTest, TheQuestButtonOpensTheScenesQuestsWindowAndEscapeClosesItBeforeLeaving) {
    LoadMap();
    // A Ref tests false once its object is destroyed, so it can still be asked after the scene is
    // gone, where a plain pointer would dangle.
    const engine::Ref<QuestsPresenter> window(engine::Object::FindObjectOfType<QuestsPresenter>(true));
    ASSERT_TRUE(window);
    EXPECT_EQ(window->transform()->parent()->name(), QuestsCacheService::WINDOWS_CONTAINER);
    EXPECT_FALSE(window->gameObject()->activeSelf());

    Click(GameObject::Find("Canvas/Quest Button")->GetComponent<engine::Button>());
    RunFrames(2);
    EXPECT_TRUE(window->gameObject()->activeSelf());
    EXPECT_TRUE(WindowsService::Instance().HasOpenWindow());
    // Shown, the window asks the server whether its daily and orders tabs open.
    ASSERT_TRUE(WaitFor([&] { return Asked("profile.mission_quests.is_quest_completed") == 2; }))
        << Host().LogText();

    EscapeClosesTheWindowThenLeaves();
    EXPECT_FALSE(window) << "gone with the map";
}

TEST_F(MapPresenterTest, AMarkerPushRebuildsOnlyTheShownCompany) {
    LoadMap();
    MapMarker* last = Marker(1, 6);
    ASSERT_EQ(LookOf(*last), "current");
    // Company 2 is pushed while company 1 is on screen, so the shown markers must keep their look.
    MapCacheService::Instance().AddMarkers({Pushed(2, 2, true)});
    EXPECT_EQ(LookOf(*Marker(1, 6)), "current") << "a push for another company changes nothing here";
    // No frame runs between the push and the checks, so the rebuild has to happen within
    // AddMarkers. The marker is looked up again instead of using the pointer from before the push.
    MapCacheService::Instance().AddMarkers({Pushed(1, 6, true)});
    EXPECT_EQ(Marker(1, 6)->State(), MapMarker::None) << "passed, played once";
    EXPECT_EQ(LookOf(*Marker(1, 6)), "disabled");
}

TEST_F(MapPresenterTest, TheTownBadgeIsTheLargestOfTheUnlockedBuildings) {
    using S = NotificationState;
    SubclassBuildings barrack;
    barrack.Id = "barrack";
    SubclassBuildings market;
    market.Id = "market";
    SubclassDescription lock;
    lock.Key = {"bld_locked_until"};
    // A lock description is what makes the market count as locked; the barrack has none.
    market.Locked.Description = {lock};
    BuildingsService::Instance().UpdateBuildings({barrack, market});
    struct Case {
        std::array<S, 4> states;  // magic tower, workshop, barrack, market
        S badge;
    };
    // New outranks InProgress, which outranks Nothing. In the third case the market's New is
    // ignored because of its lock, and the workshop's InProgress remains. The magic tower and the
    // workshop are not among the buildings set above, and the workshop's state counts all the
    // same.
    const Case cases[] = {
        {{S::Nothing, S::Nothing, S::Nothing, S::Nothing}, S::Nothing},
        {{S::InProgress, S::Nothing, S::New, S::Nothing}, S::New},
        {{S::Nothing, S::InProgress, S::Nothing, S::New}, S::InProgress},  // the market is locked
        {{S::Nothing, S::Nothing, S::Nothing, S::New}, S::Nothing},
    };
    for (const Case& c : cases) EXPECT_EQ(MapPresenter::TownBadgeState(c.states), c.badge);
}

// The town's quest badge service as the map sees it: only its badge.
class BadgeNotices : public IQuestNotices {
public:
    std::vector<std::string> GetNotSee() override { return {}; }
    void SeeQuest(const SubclassBaseQuest&) override {}
    void SeeQuests(const std::vector<SubclassBaseQuest>&) override {}
    rx::ReadOnlyReactiveProperty<NotificationState> AvaliableQuests() const override { return badge; }
    // Starts at New, so the first check can tell a badge that took the value on loading from one
    // still showing Nothing.
    rx::ReactiveProperty<NotificationState> badge{NotificationState::New};
};

TEST_F(MapPresenterTest, TheQuestBadgeFollowsTheQuestNoticesForTheMapsLife) {
    using S = NotificationState;
    const auto notices = std::make_shared<BadgeNotices>();
    bool created = false;
    // The creator runs when the service is first asked for and has to install an instance itself;
    // this one installs the object the test holds, so the test can change the badge later.
    IQuestNotices::SetCreator([&] {
        created = true;
        IQuestNotices::Install(notices);
    });
    LoadMap();
    EXPECT_TRUE(created) << "the map is the first to ask: the service is made then";
    UIWithNotice* badge = GameObject::Find("Canvas/Quest Button")->GetComponent<UIWithNotice>();
    EXPECT_EQ(badge->NotificationState(), S::New);
    // Goes up and down through the states and runs no frame in between, so the badge has to follow
    // each change at once.
    for (const S state : {S::Nothing, S::New, S::InProgress, S::Nothing}) {
        notices->badge.SetValue(state);
        EXPECT_EQ(badge->NotificationState(), state);
    }
    // Without an observer here, the check after leaving would pass without showing that the map
    // had let go of the subscription.
    ASSERT_TRUE(notices->badge.HasObservers());
    ASSERT_TRUE(SceneManager::LoadScene("Town"));
    RunFrames(2);
    EXPECT_FALSE(notices->badge.HasObservers()) << "tied to the map";
}

}  // namespace
