#include "progress/MapScene.h"

#include <string>

#include "battle_view/VDialogs.h"
#include "creatures/CTeamManager.h"
#include "creatures/TeamManagerContent.h"
#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Visitor.h"
#include "engine/events/EventSystem.h"
#include "engine/events/PhysicsRaycaster.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "progress/DialogsNextButton.h"
#include "progress/MapCameraPresenter.h"
#include "progress/MapMarker.h"
#include "progress/MapPresenter.h"
#include "progress/MapTownPresenter.h"
#include "progress/MarkerInformation.h"
#include "progress/MarkerInformationPresenter.h"
#include "progress/QuestDialog.h"
#include "progress/QuestDialogPresenter.h"
#include "progress/QuestsCacheService.h"
#include "ui/ButtonWarningDisable.h"
#include "ui/CanvasFinder.h"
#include "ui/Clickable3DObject.h"
#include "ui/KestromInputModule.h"
#include "ui/ListItem.h"
#include "ui/ListItemPresenter.h"
#include "ui/MessageBoxYN.h"
#include "ui/ProfileAlternativesMessage.h"
#include "ui/TextsStorage.h"
#include "ui/UIWithNotice.h"
#include "ui/VColorButton.h"
#include "ui/VLoadingOverlay.h"
#include "ui/VLocalizationText.h"
#include "ui/VWarning.h"
#include "ui/VWindowAnimation.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

// Points a component's scene reference at an object, as content does by name.
class ReferenceWriter : public engine::Visitor {
public:
    ReferenceWriter(std::string_view name, engine::Object* object) : _name(name), _object(object) {}
    bool Written = false;

protected:
    void OnField(std::string_view, const engine::FieldSlot&) override {}
    void OnReference(std::string_view name, int index, const engine::ReferenceSlot& slot) override {
        if (name == _name && index < 0) Written = slot.set(slot.ref, _object);
    }

private:
    std::string_view _name;
    engine::Object* _object;
};

void Wire(engine::Component& component, std::string_view name, engine::Object* object) {
    ReferenceWriter writer(name, object);
    component.Visit(writer);
    if (!writer.Written) throw std::logic_error("Map scene: no reference " + std::string(name));
}

// The map's extent on the ground, in world units.
constexpr float MAP_WIDTH = 60.0f;
constexpr float MAP_DEPTH = 40.0f;

GameObject* Ui(const char* name, Transform* parent) {
    GameObject* object = GameObject::Create(name, parent);
    object->AddComponent<engine::RectTransform>();
    return object;
}

template <class T>
T* UiWith(const char* name, Transform* parent) {
    return Ui(name, parent)->AddComponent<T>();
}

engine::Button* MakeButton(const char* name, Transform* parent) {
    GameObject* object = Ui(name, parent);
    object->AddComponent<engine::Image>();
    return object->AddComponent<engine::Button>();
}

GameObject* Look(const char* name, Transform* marker) {
    GameObject* look = GameObject::Create(name, marker);
    look->AddComponent<engine::BoxCollider>()->SetSize(Vector3(1.5f, 1.5f, 1.5f));
    look->AddComponent<Clickable3DObject>();
    return look;
}

MapMarker* MakeMarkerTemplate(Transform* container) {
    GameObject* object = GameObject::Create("MapMarker", container);
    auto* marker = object->AddComponent<MapMarker>();
    GameObject* quest = GameObject::Create("Quest", object->transform());
    GameObject* current = Look("Current", object->transform());
    GameObject* fallback = Look("Default", object->transform());
    GameObject* disabled = Look("Disabled", object->transform());
    marker->Configure(quest, current, fallback, disabled);
    quest->SetActive(false);
    current->SetActive(false);
    disabled->SetActive(false);
    return marker;
}

MarkerInformationPresenter* MakeMissionWindow(Transform* windows, CTeamManager* teamTemplate) {
    GameObject* window = Ui("Mission Window", windows);
    window->AddComponent<VWindowAnimation>()->IsDestroyed = false;
    auto* view = window->AddComponent<MarkerInformation>();
    auto* presenter = window->AddComponent<MarkerInformationPresenter>();
    Wire(*presenter, "_teamManagerTemplate", teamTemplate);

    Transform* content = Ui("Content", window->transform())->transform();
    Wire(*view, "_name", UiWith<engine::Text>("Name", content));
    Wire(*view, "_description", UiWith<engine::Text>("Description", content));

    engine::Button* main = MakeButton("Main Button", content);
    auto* label = UiWith<VLocalizationText>("Label", main->transform());
    label->SetTextObject(label->gameObject()->AddComponent<engine::Text>());
    auto* colorButton = main->gameObject()->AddComponent<VColorButton>();
    colorButton->Configure(main, main->GetComponent<engine::Image>(), nullptr, {}, label,
                           {"map_button_start_battle", "map_button_choose_team"});
    const engine::Ref<MarkerInformation> viewRef(view);
    const engine::Ref<VColorButton> buttonRef(colorButton);
    main->onClick().AddListener([viewRef, buttonRef] {
        if (viewRef) viewRef->OnButtonClick(buttonRef.Get());
    });
    Wire(*view, "_button", colorButton);
    Wire(*view, "_buttonWin", MakeButton("Win Button", content));
    Wire(*view, "_buttonInfo", MakeButton("Info Button", content));
    engine::Button* close = MakeButton("Close Button", content);
    const engine::Ref<VWindowAnimation> animation(window->GetComponent<VWindowAnimation>());
    close->onClick().AddListener([animation] {
        if (animation) animation->CloseHandle();
    });

    Transform* opponents = Ui("Opponents", content)->transform();
    GameObject* cell = Ui("Opponent", opponents);
    auto* tile = cell->AddComponent<ListItem>();
    tile->SetIconImage(UiWith<engine::Image>("Icon", cell->transform()));
    Wire(*view, "_opponentsContainer", opponents);

    auto* rewards = UiWith<engine::ScrollRect>("Rewards", content);
    auto* rewardsContent = Ui("Content", rewards->transform())->GetComponent<engine::RectTransform>();
    rewards->SetContent(rewardsContent);
    GameObject* reward = Ui("Reward", rewardsContent);
    auto* rewardTile = reward->AddComponent<ListItem>();
    rewardTile->SetIconImage(UiWith<engine::Image>("Icon", reward->transform()));
    rewardTile->SetBorderImage(reward->AddComponent<engine::Image>());
    reward->AddComponent<ListItemPresenter>();
    Wire(*view, "_rewards", rewards);

    window->SetActive(false);
    return presenter;
}

QuestDialogPresenter* MakeQuestDialogTemplate(Transform* parent) {
    GameObject* dialog = Ui("Quest Dialog", parent);
    dialog->AddComponent<VWindowAnimation>();
    auto* view = dialog->AddComponent<QuestDialog>();
    auto* presenter = dialog->AddComponent<QuestDialogPresenter>();
    Transform* content = Ui("Content", dialog->transform())->transform();
    Wire(*view, "_headerText", UiWith<engine::Text>("Header", content));
    Wire(*view, "_openHeader", Ui("Open Header", content));
    Wire(*view, "_completedHeader", Ui("Completed Header", content));
    Wire(*view, "_particlesBorder", Ui("Particles Border", content));
    Wire(*view, "_descriptionText", UiWith<engine::Text>("Description", content));

    Transform* rewards = Ui("Rewards", content)->transform();
    GameObject* reward = Ui("Reward", rewards);
    auto* tile = reward->AddComponent<ListItem>();
    tile->SetIconImage(UiWith<engine::Image>("Icon", reward->transform()));
    tile->SetBorderImage(reward->AddComponent<engine::Image>());
    reward->AddComponent<ListItemPresenter>();
    Wire(*view, "_rewardsContainer", rewards);

    Transform* requirements = Ui("Requirements", content)->transform();
    GameObject* row = Ui("Requirement", requirements);
    row->AddComponent<TextsStorage>()->SetTextFields(
        {UiWith<engine::RichText>("Task", row->transform()),
         UiWith<engine::RichText>("Progress", row->transform())});
    Wire(*view, "_requirementsContainer", requirements);

    engine::Button* button = MakeButton("Complete Button", content);
    auto* label = UiWith<VLocalizationText>("Label", button->transform());
    label->SetTextObject(label->gameObject()->AddComponent<engine::Text>());
    Wire(*view, "_completeButton", button);
    Wire(*view, "_buttonLabel", label);
    dialog->SetActive(false);
    return presenter;
}

// A message box: its window animation, the description and the yes and no buttons.
template <class Box>
void MakeBox(const char* name, Transform* parent) {
    GameObject* root = Ui(name, parent);
    auto* animation = root->AddComponent<VWindowAnimation>();
    animation->IsDestroyed = false;
    Ui("Panel", root->transform());
    auto* box = root->AddComponent<Box>();
    Wire(*box, "_animator", animation);
    Wire(*box, "_textDescription", UiWith<engine::Text>("Description", root->transform()));
    for (const char* button : {"Yes", "No"}) {
        engine::Button* object = MakeButton(button, root->transform());
        auto* label = UiWith<VLocalizationText>("Label", object->transform());
        label->SetTextObject(label->gameObject()->AddComponent<engine::Text>());
        const bool yes = std::string_view(button) == "Yes";
        Wire(*box, yes ? "_textYes" : "_textNo", label);
        Wire(*box, yes ? "_yesGO" : "_noGO", object->gameObject());
    }
}

GameObject* MakeStoryTemplate(Transform* canvas) {
    GameObject* story = Ui("Story Dialogs", canvas);
    auto* animator = story->AddComponent<engine::Animator>();
    auto* speaker = UiWith<engine::Text>("Name", story->transform());
    auto* message = UiWith<engine::Text>("Message", story->transform());
    auto* left = UiWith<engine::Image>("Left", story->transform());
    left->gameObject()->AddComponent<engine::Animator>();
    auto* right = UiWith<engine::Image>("Right", story->transform());
    right->gameObject()->AddComponent<engine::Animator>();
    engine::Button* next = MakeButton("Next", story->transform());
    auto* dialogs = story->AddComponent<VDialogs>();
    dialogs->Configure(animator, speaker, message, left, right, next);
    next->gameObject()->AddComponent<DialogsNextButton>();
    story->SetActive(false);
    return story;
}

void MakeSceneViews(Transform* canvas) {
    UiWith<VLoadingOverlay>("Loading Overlay", canvas);
    MakeBox<MessageBoxYN>("Message Box", canvas);
    MakeBox<ProfileAlternativesMessage>("Alternatives Message", canvas);
    GameObject* toast = Ui("Warning", canvas);
    UiWith<engine::Text>("Label", toast->transform());
    UiWith<engine::Image>(VWarning::BACKGROUND_NAME, toast->transform());
    toast->AddComponent<VWarning>();
}

}  // namespace

void MapScene::Register() {
    engine::SceneManager::RegisterScene(SCENE_NAME, [] { Build(); });
}

void MapScene::Build() {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    cameraObject->AddComponent<engine::PhysicsRaycaster>();
    cameraObject->transform()->SetPosition(Vector3(0.0f, 18.0f, -12.0f));
    cameraObject->transform()->SetEulerAngles(Vector3(60.0f, 0.0f, 0.0f));

    GameObject* map = GameObject::Create("Map");
    auto* ground = map->AddComponent<engine::MeshRenderer>();
    ground->SetLocalBounds(
        engine::Bounds(Vector3(0.0f, 0.0f, MAP_DEPTH * 0.25f), Vector3(MAP_WIDTH, 0.0f, MAP_DEPTH)));
    GameObject* drag = GameObject::Create("Map Drag", map->transform());
    drag->AddComponent<engine::BoxCollider>()->SetSize(Vector3(MAP_WIDTH, 0.1f, MAP_DEPTH));
    auto* cameraPresenter = drag->AddComponent<MapCameraPresenter>();
    Wire(*cameraPresenter, "_camera", camera);
    Wire(*cameraPresenter, "_map", map);

    Transform* markers = GameObject::Create("Markers", map->transform())->transform();
    MakeMarkerTemplate(markers);
    Transform* paths = GameObject::Create("Paths", map->transform())->transform();

    GameObject* town = GameObject::Create("Town", map->transform());
    town->transform()->SetPosition(Vector3(0.0f, 0.0f, -8.0f));
    town->AddComponent<engine::BoxCollider>()->SetSize(Vector3(4.0f, 2.0f, 4.0f));
    auto* townPresenter = town->AddComponent<MapTownPresenter>();
    townPresenter->SetAnimator(town->AddComponent<engine::Animator>());

    GameObject* events = GameObject::Create("EventSystem");
    events->AddComponent<engine::EventSystem>();
    events->AddComponent<KestromInputModule>();

    GameObject* canvasObject = Ui("Canvas", nullptr);
    canvasObject->SetTag(CanvasFinder::CANVAS_TAG);
    canvasObject->AddComponent<engine::Canvas>()->SetRenderMode(engine::RenderMode::ScreenSpaceOverlay);
    canvasObject->AddComponent<engine::GraphicRaycaster>();
    Transform* canvas = canvasObject->transform();
    auto* companyName = UiWith<engine::Text>("Company Name", canvas);
    auto* prev = UiWith<ButtonWarningDisable>("Previous Company", canvas);
    auto* next = UiWith<ButtonWarningDisable>("Next Company", canvas);
    engine::Button* townButton = MakeButton("Town Button", canvas);
    auto* townNotice = townButton->gameObject()->AddComponent<UIWithNotice>();
    engine::Button* questButton = MakeButton("Quest Button", canvas);
    auto* questNotice = questButton->gameObject()->AddComponent<UIWithNotice>();
    Transform* windows = Ui(QuestsCacheService::WINDOWS_CONTAINER, canvas)->transform();
    Ui("Tutorials Container", canvas);

    CTeamManager* teamTemplate = TeamManagerContent::Build(canvas);
    MarkerInformationPresenter* missionWindow = MakeMissionWindow(windows, teamTemplate);
    QuestDialogPresenter* questDialog = MakeQuestDialogTemplate(canvas);
    GameObject* storyTemplate = MakeStoryTemplate(canvas);
    MakeSceneViews(canvas);

    auto* presenter = GameObject::Create("Map Presenter")->AddComponent<MapPresenter>();
    Wire(*presenter, "_companyNameField", companyName);
    Wire(*presenter, "_dialogsTemplate", storyTemplate);
    Wire(*presenter, "_questDialogTemplate", questDialog);
    Wire(*presenter, "_markerInformationPresenter", missionWindow);
    Wire(*presenter, "_prevCompanyButton", prev);
    Wire(*presenter, "_nextCompanyButton", next);
    Wire(*presenter, "_pointsContainer", markers);
    Wire(*presenter, "_pathsContainer", paths);
    Wire(*presenter, "_townButton", townButton);
    Wire(*presenter, "_townNotice", townNotice);
    Wire(*presenter, "_mapTownPresenter", townPresenter);
    Wire(*presenter, "_questButton", questButton);
    Wire(*presenter, "_questNotice", questNotice);
}
