/*
 * Builds a playable town view in code for tests, on top of the shipped content packed as bundles.
 * Setup registers the component types, prepares the bundles, sets a small English translation and
 * then assembles camera, canvas, templates and panel, wiring them into the town. Tests place
 * buildings and decorations through PlaceTown, which waits until each one has either appeared or
 * been logged as failed, then act by injected touches and read back marks, toasts and placed
 * views. The scene objects are shared through plain pointers that BuildScene fills.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/bundles/BundleFixture.h"
#include "core/text/LocalizationService.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/camera/Camera.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/events/PhysicsRaycaster.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestScene.h"
#include "support/FixturePath.h"
#include "support/UiPrefabs.h"
#include "town/BuildingInfo.h"
#include "town/BuildingsService.h"
#include "town/TownComponentTypes.h"
#include "town/VBuilding.h"
#include "town/VBuildingHeader.h"
#include "town/VTown.h"
#include "town/VTownPanel.h"
#include "ui/ViewFields.h"
#include "ui/loading/VLoadingOverlay.h"
#include "ui/loading/VLoadingProgressBar.h"
#include "ui/scene/AttachTo3DObject.h"
#include "ui/widgets/UIWithNotice.h"
#include "ui/widgets/UserPresenter.h"
#include "ui/windows/SceneUi.h"

namespace town_fixtures {

inline SubclassDescription Text(const std::string& key) {
    SubclassDescription description;
    description.Key = {key};
    return description;
}

// Names and lock texts are keys, not display text: a locked barrack gets bld_barrack and
// lock_barrack, which the fixture's translation turns into "Barrack" and "Finish the quest."
inline SubclassBuildings Building(const std::string& id, int level, bool locked = false) {
    SubclassBuildings record;
    record.Id = id;
    record.Level = level;
    record.Name = "bld_" + id;
    // An unlocked record keeps its default lock description; only a locked one gets an entry.
    if (locked) record.Locked.Description = {Text("lock_" + id)};
    return record;
}

// A controller with the badge's "NoticeState" parameter.
inline std::shared_ptr<engine::AnimatorController> BadgeController() {
    auto controller = std::make_shared<engine::AnimatorController>("badge");
    controller->AddParameter({"NoticeState", engine::AnimatorControllerParameterType::Int, 0.0f, -1});
    controller->AddState({"Idle", nullptr});
    return controller;
}

// The shipped content (content/ of the source tree) packed as the application's bundles,
// the town's component types known, and the town scene's view as the town scene holds it:
// the 3D town seen from above by the main camera through its physics raycaster, the
// interface canvas with the building marks' container, the lock, icon and header
// templates, the town panel with its buttons, the player plate, the busy overlay and the
// warning toast, and the loading screen's progress bar.
class TownViewTest : public BundleTest {
protected:
    // Part of the message logged for an object that could not be placed; Settled counts its
    // occurrences, so it has to match the town's wording.
    static constexpr const char* LOG_COUNTED = "counted as placed";

    void SetUp() override {
        BundleTest::SetUp();
        TownComponentTypes::Register(engine::ComponentTypes::Global());
        // Climbs three levels from the bundles fixture folder to reach the source tree, so moving
        // that folder breaks this path.
        Pack(std::filesystem::path(FixturePath("bundles")).parent_path().parent_path().parent_path() /
             "content");
        // Copying comes before initializing, and each assertion ends the setup early, so no scene
        // is built on bundles that are not ready.
        ASSERT_TRUE(Copy().completed);
        ASSERT_TRUE(Initialize().completed);

        // Only these keys have a text. A test that expects a readable name or lock reason for
        // another building has to add its key here.
        SubclassTranslation english;
        english.Key = "en";
        english.LanguageValues = {{"bld_barrack", "Barrack"},  {"bld_workshop", "Workshop"},
                                  {"bld_market", "Market"},    {"lock_barrack", "Finish the quest."},
                                  {"lock_market", "Level 5."}, {"lock_statue", "Level 7."}};
        LocalizationService::Instance().SetTranslation(english);
        BuildScene();
        RunFrames(1);  // the input module becomes active
    }

    void BuildScene() {
        engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->AddComponent<engine::Camera>();
        cameraObject->AddComponent<engine::PhysicsRaycaster>();
        // Sixty units up and turned 90 degrees about the x axis, the camera looks straight down,
        // so the top of a building's collider is what a tap meets first.
        cameraObject->transform()->SetPosition({0.0f, 60.0f, 0.0f});
        cameraObject->transform()->SetEulerAngles({90.0f, 0.0f, 0.0f});
        engine::testing::MakeEventSystem();

        engine::Transform* canvas = SceneUi::MakeCanvas("Canvas", true, 0)->transform();
        SceneUi::UiWith<VLoadingOverlay>("Loading Overlay", canvas);
        warningLabel = test_support::MakeWarningToast(canvas);
        marks = SceneUi::Ui("Buildings UI", canvas)->transform();

        // The lock, icon and header templates are finished first and then switched off, so they
        // serve only as patterns and do not show up as marks themselves. They hang directly on the
        // canvas, outside the marks container, which keeps them out of MarksNamed.
        lockTemplate = SceneUi::Ui("Lock", canvas);
        lockTemplate->AddComponent<AttachTo3DObject>();
        lockTemplate->SetActive(false);

        engine::GameObject* iconObject = SceneUi::Ui("Building Info", canvas);
        iconObject->AddComponent<AttachTo3DObject>();
        auto* notice = SceneUi::UiWith<engine::Image>("Notice", iconObject->transform());
        auto* flag = SceneUi::UiWith<engine::Image>("Icon", iconObject->transform());
        auto* iconAnimator = iconObject->AddComponent<engine::Animator>();
        iconAnimator->SetController(BadgeController());
        iconTemplate = iconObject->AddComponent<BuildingInfo>();
        iconTemplate->Configure(notice, flag, iconAnimator);
        iconObject->SetActive(false);

        engine::GameObject* headerObject = SceneUi::Ui("Header", canvas);
        headerObject->AddComponent<AttachTo3DObject>();
        auto* level = SceneUi::UiWith<engine::Text>("Level", headerObject->transform());
        auto* name = SceneUi::UiWith<engine::Text>("Name", headerObject->transform());
        auto* badge = SceneUi::MakeNoticeBadge(SceneUi::Ui("Notice", headerObject->transform()));
        // Floating labels let taps through to the models below them.
        level->SetRaycastTarget(false);
        name->SetRaycastTarget(false);
        headerTemplate = headerObject->AddComponent<VBuildingHeader>();
        headerTemplate->Configure(level, name, badge);
        headerObject->SetActive(false);

        panel = SceneUi::UiWith<VTownPanel>("Panels", canvas);
        pvpButton = SceneUi::Ui("PvP", panel->transform());
        mapButton = SceneUi::Ui("Map", panel->transform());
        questsButton = SceneUi::UiWith<UIWithNotice>("Quests", panel->transform());
        chatButton = SceneUi::UiWith<UIWithNotice>("Chat", panel->transform());
        // Fields are wired by name, so renaming one of these members in the panel or in the town
        // requires the same change in the string here.
        SceneUi::Wire(*panel, "_pvpButton", pvpButton);
        SceneUi::Wire(*panel, "_mapButton", mapButton);
        SceneUi::Wire(*panel, "_questsButton", questsButton);
        SceneUi::Wire(*panel, "_chatsButton", chatButton);

        plate = SceneUi::UiWith<UserPresenter>("Player", canvas);
        plateName = SceneUi::UiWith<engine::Text>("Nick", plate->transform());
        plateName->SetRaycastTarget(false);
        // Only the name label is supplied; the plate's other parts are left null or empty in this
        // scene.
        plate->Configure(plateName, nullptr, nullptr, nullptr, {});
        loading = SceneUi::Ui("Loading", canvas);

        bar = engine::GameObject::Create("Progress")->AddComponent<VLoadingProgressBar>();
        buildingParent = engine::GameObject::Create("Buildings")->transform();
        town = engine::GameObject::Create("Town")->AddComponent<VTown>();
        // This parent is also where Settled looks for decorations, so the town and the fixture
        // must share the same transform.
        SceneUi::Wire(*town, "_buildingParent", buildingParent);
        SceneUi::Wire(*town, "_loading", loading);
        SceneUi::Wire(*town, "_buildingsUiContainer", marks);
        SceneUi::Wire(*town, "_buildingInfoTemplate", iconTemplate);
        SceneUi::Wire(*town, "_lockTemplate", lockTemplate);
        SceneUi::Wire(*town, "_headerTemplate", headerTemplate);
        SceneUi::Wire(*town, "_playerInfo", plate);
        SceneUi::Wire(*town, "_townPanel", panel);
    }

    // The town model holds these buildings; each is placed with the progress bar, then
    // each decoration; returns once every object is settled (placed, or counted as placed
    // and logged), so no report is still to come.
    void PlaceTown(const std::vector<SubclassBuildings>& buildings,
                   const std::vector<std::string>& decorations) {
        // The model is filled first because the loop below places what the model holds, not the
        // records passed in.
        BuildingsService::Instance().SetupBuildings(buildings);
        // Two buildings and one decoration give 3, both as the bar's length and as the number to
        // wait for. Settled counts a building once per id, so the records are expected to have
        // distinct ids.
        const int total = static_cast<int>(buildings.size() + decorations.size());
        bar->Init(static_cast<float>(total));
        for (const auto& [id, model] : BuildingsService::Instance().Buildings())
            town->AddBuilding(model, bar);
        for (const std::string& name : decorations) town->AddDecoration(name, bar);
        RunUntil([&] { return Settled() == total; });
    }
    // Adds up failures found in the log, buildings the town reports as placed, and decorations
    // found by the names of the parent's children. With three objects asked for and one failing,
    // that is 1 + 2 = 3, so a failure does not leave PlaceTown waiting.
    int Settled() {
        int placed = CountLog(LOG_COUNTED);
        for (const auto& [id, model] : BuildingsService::Instance().Buildings())
            if (town->PlacedBuilding(id)) ++placed;
        for (int i = 0; i < buildingParent->childCount(); ++i)
            if (town->PlacedDecoration(buildingParent->GetChild(i)->name())) ++placed;
        return placed;
    }
    int CountLog(std::string_view text) { return Host().CountLog(text); }
    std::shared_ptr<MBuilding> Held(const std::string& id) {
        return BuildingsService::Instance().Buildings().At(id);
    }
    VBuilding* Placed(const std::string& id) { return town->PlacedBuilding(id); }

    // A tap on the top of the building's collider, as the player's finger lands on it.
    void TapBuilding(const std::string& id) {
        VBuilding* view = Placed(id);
        // A missing building ends only this helper, without a tap; the calling test goes on with a
        // recorded failure.
        ASSERT_NE(view, nullptr) << id;
        const engine::Bounds box = view->gameObject()->GetComponent<engine::BoxCollider>()->bounds();
        // Takes the middle in x and z and the highest y: a box centred at (4, 1, 2) and 2 high
        // gives (4, 2, 2). The point is then projected to the screen, where only x and y matter
        // for the touch.
        const engine::Vector3 top(box.center.x, box.max().y, box.center.z);
        const engine::Vector3 screen = engine::Camera::main()->WorldToScreenPoint(top);
        Tap({screen.x, screen.y});
    }
    void Tap(engine::Vector2 point) {
        // Press and release each get a frame of their own, so the input module sees a touch begin
        // and then end rather than both at once.
        engine::Input::InjectTouchBegin(0, point);
        RunFrames(1);
        engine::Input::InjectTouchEnd(0, point);
        RunFrames(1);
    }
    // A hidden toast reads as empty whatever text its label still holds, so a test can compare
    // with an empty string to show that no warning is up.
    std::string Toast() const {
        return warningLabel->gameObject()->activeInHierarchy() ? warningLabel->text() : std::string();
    }
    // The lock marks, icons and headers made from the templates.
    int MarksNamed(const std::string& prefix) const {
        // Counts direct children by the start of their name, and hidden ones count as well.
        int count = 0;
        for (int i = 0; i < marks->childCount(); ++i)
            if (marks->GetChild(i)->name().starts_with(prefix)) ++count;
        return count;
    }

    // These pointers are null until SetUp reaches BuildScene. The engine's scene holds the
    // objects, so the fixture does not delete them.
    engine::Text* warningLabel = nullptr;
    engine::Transform* marks = nullptr;
    engine::GameObject* lockTemplate = nullptr;
    BuildingInfo* iconTemplate = nullptr;
    VBuildingHeader* headerTemplate = nullptr;
    VTownPanel* panel = nullptr;
    engine::GameObject* pvpButton = nullptr;
    engine::GameObject* mapButton = nullptr;
    UIWithNotice* questsButton = nullptr;
    UIWithNotice* chatButton = nullptr;
    UserPresenter* plate = nullptr;
    engine::Text* plateName = nullptr;
    engine::GameObject* loading = nullptr;
    VLoadingProgressBar* bar = nullptr;
    engine::Transform* buildingParent = nullptr;
    VTown* town = nullptr;
};

}  // namespace town_fixtures
