/*
 * Puts the scene together in code: Register hands SceneManager a builder, and Build creates the
 * objects when the scene loads. The view gets its templates and containers through Configure, then
 * the controller gets the view, and last the town button is tied to the controller. The two
 * template makers each build one model, which VTestBattles::Init later copies once per name.
 */
#include "devtools/TestBattlesContent.h"

#include "devtools/CTestBattles.h"
#include "devtools/DeveloperInfo.h"
#include "devtools/FreeCameraController.h"
#include "devtools/VTestBattles.h"
#include "devtools/VTestBattlesButton.h"
#include "devtools/VTestBattlesToggle.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/WhileAlive.h"
#include "engine/events/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "ui/input/KestromInputModule.h"
#include "ui/windows/SceneUi.h"

namespace {

using engine::GameObject;
using engine::Transform;

// The label and button are handed over by Configure because VTestBattlesButton::Awake binds the
// click only if its button is set by then.
VTestBattlesButton* MakeButtonTemplate(Transform* templates) {
    engine::Button* button = SceneUi::MakeButton("Test Battle Button", templates);
    auto* view = button->gameObject()->AddComponent<VTestBattlesButton>();
    view->Configure(SceneUi::UiWith<engine::Text>("Label", button->transform()), button);
    return view;
}

VTestBattlesToggle* MakeToggleTemplate(Transform* templates) {
    GameObject* object = SceneUi::Ui("Arena Toggle", templates);
    // The image on the object itself is the background; the checkmark child is the graphic the
    // toggle shows while on.
    object->AddComponent<engine::Image>();
    auto* toggle = object->AddComponent<engine::Toggle>();
    toggle->SetGraphic(SceneUi::UiWith<engine::Image>("Checkmark", object->transform()));
    auto* view = object->AddComponent<VTestBattlesToggle>();
    view->Configure(SceneUi::UiWith<engine::Text>("Label", object->transform()), toggle);
    return view;
}

}  // namespace

void TestBattlesContent::Register() {
    engine::SceneManager::RegisterScene(SCENE_NAME, [] { Build(); });
}

void TestBattlesContent::Build() {
    GameObject* camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::Camera>();
    camera->AddComponent<FreeCameraController>();

    GameObject* events = GameObject::Create("EventSystem");
    events->AddComponent<engine::EventSystem>();
    events->AddComponent<KestromInputModule>();

    Transform* canvas = SceneUi::MakeCanvas("Canvas", true, 0)->transform();
    GameObject* screen = SceneUi::Ui("Test Battles", canvas);
    Transform* buttons = SceneUi::Ui("Buttons", screen->transform())->transform();
    buttons->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    GameObject* arenas = SceneUi::Ui("Arenas", screen->transform());
    arenas->AddComponent<engine::VerticalLayoutGroup>();
    // VTestBattles::Init looks for the group on the toggle container itself, so it has to sit on
    // this object.
    arenas->AddComponent<engine::ToggleGroup>();
    // The copies of a template are active where they go.
    GameObject* templates = SceneUi::Ui("Templates", screen->transform());
    // Switched off before the templates are made beneath it, so neither model shows or takes a
    // click.
    templates->SetActive(false);
    auto* view = screen->AddComponent<VTestBattles>();
    // The braces fill Parts in field order: button template, button container, toggle template,
    // toggle container.
    view->Configure({MakeButtonTemplate(templates->transform()), buttons,
                     MakeToggleTemplate(templates->transform()), arenas->transform()});

    engine::Button* town = SceneUi::MakeButton("Town Button", canvas);

    auto* info = SceneUi::UiWith<engine::Text>("Developer Info", canvas);
    info->SetText(SCENE_NAME);
    info->gameObject()->AddComponent<DeveloperInfo>()->SetInfoField(info);

    SceneUi::MakeSceneViews(canvas);

    GameObject* controllerObject = GameObject::Create("Test Battles Controller");
    auto* controller = controllerObject->AddComponent<CTestBattles>();
    controller->SetView(view);
    // Bound through WhileAlive, so a click after the controller is gone doesn't reach it.
    town->onClick().AddListener(engine::WhileAlive(controller, &CTestBattles::TownButtonHandle));
}
