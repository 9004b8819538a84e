/*
 * Builds the map scene in code, object by object, instead of loading it from an asset.
 * Registration stores a builder under the scene's name, and the builder creates the camera, the
 * ground with its drag surface, the town, the event system and the canvas, then connects them by
 * field name. An object has to exist before it is wired, so the team template comes before the
 * mission window that refers to it, and the map presenter, which refers to parts of nearly
 * everything, comes last. Two helpers make the marker template and the mission window.
 */
#include "progress/MapScene.h"

#include <string>

#include "creatures/CTeamManager.h"
#include "creatures/TeamManagerContent.h"
#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/events/EventSystem.h"
#include "engine/events/PhysicsRaycaster.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "progress/MapCameraPresenter.h"
#include "progress/MapMarker.h"
#include "progress/MapPresenter.h"
#include "progress/MapTownPresenter.h"
#include "progress/MarkerInformation.h"
#include "progress/MarkerInformationPresenter.h"
#include "progress/QuestDialogContent.h"
#include "progress/QuestDialogPresenter.h"
#include "progress/QuestsCacheService.h"
#include "progress/QuestsWindowContent.h"
#include "ui/dialogs/StoryDialogsContent.h"
#include "ui/dialogs/VDialogs.h"
#include "ui/input/KestromInputModule.h"
#include "ui/items/ListItem.h"
#include "ui/items/ListItemPresenter.h"
#include "ui/scene/Clickable3DObject.h"
#include "ui/text/VLocalizationText.h"
#include "ui/widgets/ButtonWarningDisable.h"
#include "ui/widgets/UIWithNotice.h"
#include "ui/widgets/VColorButton.h"
#include "ui/windows/SceneUi.h"
#include "ui/windows/VWindowAnimation.h"
#include "ui/windows/WindowCloseButton.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

// The map's extent on the ground, in world units.
constexpr float MAP_WIDTH = 60.0f;
constexpr float MAP_DEPTH = 40.0f;

// Makes one look of a marker. The collider and the click component sit on the same object, so a
// pointer ray that hits the box reaches the component that handles the click.
GameObject* Look(const char* name, Transform* marker) {
    GameObject* look = GameObject::Create(name, marker);
    look->AddComponent<engine::BoxCollider>()->SetSize(Vector3(1.5f, 1.5f, 1.5f));
    look->AddComponent<Clickable3DObject>();
    return look;
}

// The template holds one object per look plus the quest object, and the marker receives them
// through Configure before any is hidden. It is created inside the given container, which the map
// presenter gets as _pointsContainer.
MapMarker* MakeMarkerTemplate(Transform* container) {
    GameObject* object = GameObject::Create("MapMarker", container);
    auto* marker = object->AddComponent<MapMarker>();
    GameObject* quest = GameObject::Create("Quest", object->transform());
    GameObject* current = Look("Current", object->transform());
    GameObject* fallback = Look("Default", object->transform());
    GameObject* disabled = Look("Disabled", object->transform());
    marker->Configure(quest, current, fallback, disabled);
    // Default is the one look left active, so a marker that has not been given a state yet shows
    // just that.
    quest->SetActive(false);
    current->SetActive(false);
    disabled->SetActive(false);
    return marker;
}

// Puts the view and its presenter on the same object. That is required:
// MarkerInformationPresenter::View finds the view with GetComponent on its own object, and its
// Setup subscribes to nothing when there is none.
MarkerInformationPresenter* MakeMissionWindow(Transform* windows, CTeamManager* teamTemplate) {
    GameObject* window = SceneUi::Ui("Mission Window", windows);
    // This window is built once and the map presenter holds a reference to it, so the flag is
    // turned off here.
    window->AddComponent<VWindowAnimation>()->IsDestroyed = false;
    auto* view = window->AddComponent<MarkerInformation>();
    auto* presenter = window->AddComponent<MarkerInformationPresenter>();
    // Without this template a press on the button in its team state does nothing, as
    // TeamManagerPressedHandle returns early.
    SceneUi::Wire(*presenter, "_teamManagerTemplate", teamTemplate);

    Transform* content = SceneUi::Ui("Content", window->transform())->transform();
    // The strings given to Wire are the names that MarkerInformation::Visit reports for its
    // references, so a renamed field has to change in both places.
    SceneUi::Wire(*view, "_name", SceneUi::UiWith<engine::Text>("Name", content));
    SceneUi::Wire(*view, "_description", SceneUi::UiWith<engine::Text>("Description", content));

    engine::Button* main = SceneUi::MakeButton("Main Button", content);
    VLocalizationText* label = SceneUi::MakeLabel(main->transform());
    auto* colorButton = main->gameObject()->AddComponent<VColorButton>();
    // The label keys are in the order of the view's state indexes: 0, STATE_BATTLE, takes the
    // start-battle text and 1, STATE_TEAM, the choose-team text. Reordering one without the other
    // would show a label that does not match the action.
    colorButton->Configure(main, main->GetComponent<engine::Image>(), nullptr, {}, label,
                           {"map_button_start_battle", "map_button_choose_team"});
    // The listener holds references rather than raw pointers and tests the view before using it. A
    // button that is gone reaches OnButtonClick as null, which the view handles as a battle press.
    const engine::Ref<MarkerInformation> viewRef(view);
    const engine::Ref<VColorButton> buttonRef(colorButton);
    main->onClick().AddListener([viewRef, buttonRef] {
        if (viewRef) viewRef->OnButtonClick(buttonRef.Get());
    });
    SceneUi::Wire(*view, "_button", colorButton);
    // Created for each profile; MarkerInformation::Setup shows it for debug profiles and hides it
    // for the rest.
    SceneUi::Wire(*view, "_buttonWin", SceneUi::MakeButton("Win Button", content));
    SceneUi::Wire(*view, "_buttonInfo", SceneUi::MakeButton("Info Button", content));
    SceneUi::MakeButton("Close Button", content)->gameObject()->AddComponent<WindowCloseButton>();

    Transform* opponents = SceneUi::Ui("Opponents", content)->transform();
    // MarkerInformation::Setup fills this container from the mission's opponents. The default fill
    // looks for a ListItem on the cell to set the icon, hence the tile here; it skips the hint on
    // a cell without a hint element.
    GameObject* cell = SceneUi::Ui("Opponent", opponents);
    auto* tile = cell->AddComponent<ListItem>();
    tile->SetIconImage(SceneUi::UiWith<engine::Image>("Icon", cell->transform()));
    SceneUi::Wire(*view, "_opponentsContainer", opponents);

    auto* rewards = SceneUi::UiWith<engine::ScrollRect>("Rewards", content);
    auto* rewardsContent =
        SceneUi::Ui("Content", rewards->transform())->GetComponent<engine::RectTransform>();
    // Setup binds the rewards through content() and skips them when it is null, so the scroll area
    // needs its content set here.
    rewards->SetContent(rewardsContent);
    GameObject* reward = SceneUi::Ui("Reward", rewardsContent);
    auto* rewardTile = reward->AddComponent<ListItem>();
    rewardTile->SetIconImage(SceneUi::UiWith<engine::Image>("Icon", reward->transform()));
    rewardTile->SetBorderImage(reward->AddComponent<engine::Image>());
    reward->AddComponent<ListItemPresenter>();
    SceneUi::Wire(*view, "_rewards", rewards);

    // Hidden once its parts are in place, so the scene starts with the mission window closed.
    window->SetActive(false);
    return presenter;
}

}  // namespace

// Stores the builder and creates nothing yet. It has to run before the scene is first loaded by
// this name.
void MapScene::Register() {
    engine::SceneManager::RegisterScene(SCENE_NAME, [] { Build(); });
}

void MapScene::Build() {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    // Sends pointer events to colliders in the 3D world. The markers, the town and the drag
    // surface depend on it, as they are not canvas elements.
    cameraObject->AddComponent<engine::PhysicsRaycaster>();
    // From a height of 18, a downward pitch of 60 degrees meets the ground about 10.4 units ahead
    // (18 / tan 60), so the view starts centred near z = -1.6.
    cameraObject->transform()->SetPosition(Vector3(0.0f, 18.0f, -12.0f));
    cameraObject->transform()->SetEulerAngles(Vector3(60.0f, 0.0f, 0.0f));

    GameObject* map = GameObject::Create("Map");
    auto* ground = map->AddComponent<engine::MeshRenderer>();
    // The centre is shifted by a quarter of the depth, 40 * 0.25 = 10, so the ground runs from z =
    // -10 to z = 30 and from x = -30 to x = 30.
    ground->SetLocalBounds(
        engine::Bounds(Vector3(0.0f, 0.0f, MAP_DEPTH * 0.25f), Vector3(MAP_WIDTH, 0.0f, MAP_DEPTH)));
    GameObject* drag = GameObject::Create("Map Drag", map->transform());
    // Kept just 0.1 high so that the taller boxes of the markers (1.5) and the town (2) rise above
    // it and a ray from the camera meets them first. A thicker surface could take their clicks.
    drag->AddComponent<engine::BoxCollider>()->SetSize(Vector3(MAP_WIDTH, 0.1f, MAP_DEPTH));
    auto* cameraPresenter = drag->AddComponent<MapCameraPresenter>();
    SceneUi::Wire(*cameraPresenter, "_camera", camera);
    SceneUi::Wire(*cameraPresenter, "_map", map);

    Transform* markers = GameObject::Create("Markers", map->transform())->transform();
    MakeMarkerTemplate(markers);
    Transform* paths = GameObject::Create("Paths", map->transform())->transform();

    GameObject* town = GameObject::Create("Town", map->transform());
    // With a box 4 deep the town covers z = -10 to z = -6, which puts it right at the near edge of
    // the ground's bounds.
    town->transform()->SetPosition(Vector3(0.0f, 0.0f, -8.0f));
    town->AddComponent<engine::BoxCollider>()->SetSize(Vector3(4.0f, 2.0f, 4.0f));
    auto* townPresenter = town->AddComponent<MapTownPresenter>();
    townPresenter->SetAnimator(town->AddComponent<engine::Animator>());

    GameObject* events = GameObject::Create("EventSystem");
    events->AddComponent<engine::EventSystem>();
    events->AddComponent<KestromInputModule>();

    // Later siblings on a canvas draw over earlier ones, so the order of creation below is also
    // the stacking order: the windows container lies over the company, town and quest buttons, and
    // the tutorials container over the windows.
    Transform* canvas = SceneUi::MakeCanvas("Canvas", true, 0)->transform();
    auto* companyName = SceneUi::UiWith<engine::Text>("Company Name", canvas);
    auto* prev = SceneUi::UiWith<ButtonWarningDisable>("Previous Company", canvas);
    auto* next = SceneUi::UiWith<ButtonWarningDisable>("Next Company", canvas);
    engine::Button* townButton = SceneUi::MakeButton("Town Button", canvas);
    UIWithNotice* townNotice = SceneUi::MakeNoticeBadge(townButton->gameObject());
    engine::Button* questButton = SceneUi::MakeButton("Quest Button", canvas);
    UIWithNotice* questNotice = SceneUi::MakeNoticeBadge(questButton->gameObject());
    // The name is taken from QuestsCacheService rather than written out, so both sides keep using
    // the same one.
    Transform* windows = SceneUi::Ui(QuestsCacheService::WINDOWS_CONTAINER, canvas)->transform();
    SceneUi::Ui("Tutorials Container", canvas);

    CTeamManager* teamTemplate = TeamManagerContent::Build(canvas);
    MarkerInformationPresenter* missionWindow = MakeMissionWindow(windows, teamTemplate);
    QuestsWindowContent::Build(windows);
    QuestDialogPresenter* questDialog = QuestDialogContent::Build(canvas);
    VDialogs* storyTemplate = StoryDialogsContent::Build(canvas);
    SceneUi::MakeSceneViews(canvas);

    auto* presenter = GameObject::Create("Map Presenter")->AddComponent<MapPresenter>();
    SceneUi::Wire(*presenter, "_companyNameField", companyName);
    SceneUi::Wire(*presenter, "_dialogsTemplate", storyTemplate->gameObject());
    SceneUi::Wire(*presenter, "_questDialogTemplate", questDialog);
    SceneUi::Wire(*presenter, "_markerInformationPresenter", missionWindow);
    SceneUi::Wire(*presenter, "_prevCompanyButton", prev);
    SceneUi::Wire(*presenter, "_nextCompanyButton", next);
    SceneUi::Wire(*presenter, "_pointsContainer", markers);
    SceneUi::Wire(*presenter, "_pathsContainer", paths);
    SceneUi::Wire(*presenter, "_townButton", townButton);
    SceneUi::Wire(*presenter, "_townNotice", townNotice);
    SceneUi::Wire(*presenter, "_mapTownPresenter", townPresenter);
    SceneUi::Wire(*presenter, "_questButton", questButton);
    SceneUi::Wire(*presenter, "_questNotice", questNotice);
}
