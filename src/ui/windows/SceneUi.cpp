/*
 * Builds interface objects in code: canvases, buttons, labels, badges, message boxes, windows and
 * tiles. Ui makes the bare rectangle that the other builders start from, and each builder adds
 * components and children, connects them, and returns the part the caller needs next.
 * MakeSceneViews combines them into a scene's common views under one canvas. Names matter here,
 * since some parts are matched by name or tag in other classes.
 */
#include "ui/windows/SceneUi.h"

#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/dialogs/MessageBoxYN.h"
#include "ui/dialogs/ProfileAlternativesMessage.h"
#include "ui/dialogs/VWarning.h"
#include "ui/items/ListItemFull.h"
#include "ui/loading/VLoadingOverlay.h"
#include "ui/windows/CanvasFinder.h"
#include "ui/windows/VWindowAnimation.h"

namespace {

using engine::GameObject;
using engine::Transform;

constexpr const char* TEMPLATES = "Templates";

// A message box: its window animation, the description and the yes and no buttons.
template <class Box>
void MakeBox(const char* name, Transform* parent) {
    // Box must offer the fields wired by name below as well as OnClickYes and OnClickNo.
    // Everything hangs under this root, which also carries the box and its animation.
    GameObject* root = SceneUi::Ui(name, parent);
    auto* animation = root->AddComponent<VWindowAnimation>();
    animation->IsDestroyed = false;
    SceneUi::Ui("Panel", root->transform());
    auto* box = root->AddComponent<Box>();
    SceneUi::Wire(*box, "_animator", animation);
    SceneUi::Wire(*box, "_textDescription", SceneUi::UiWith<engine::Text>("Description", root->transform()));
    for (const char* button : {"Yes", "No"}) {
        engine::Button* object = SceneUi::MakeButton(button, root->transform());
        VLocalizationText* label = SceneUi::MakeLabel(object->transform());
        // Compared as a string_view, since == on two const char pointers would compare addresses
        // and not text.
        const bool yes = std::string_view(button) == "Yes";
        SceneUi::Wire(*box, yes ? "_textYes" : "_textNo", label);
        SceneUi::Wire(*box, yes ? "_yesGO" : "_noGO", object->gameObject());
        // The answer, then the box closes, as the content's buttons do.
        const engine::Ref<Box> boxRef(box);
        const engine::Ref<VWindowAnimation> animationRef(animation);
        object->onClick().AddListener([boxRef, animationRef, yes] {
            if (boxRef) yes ? boxRef->OnClickYes() : boxRef->OnClickNo();
            if (animationRef) animationRef->CloseHandle();
        });
    }
}

}  // namespace

// A null parent is allowed and is how MakeCanvas makes its object.
GameObject* SceneUi::Ui(const std::string& name, Transform* parent) {
    GameObject* object = GameObject::Create(name, parent);
    object->AddComponent<engine::RectTransform>();
    return object;
}

// Puts the badge on the host and gives it two children: "State" with the animator and "Mark" for
// the plain notice. The count may be null, and the badge then works without a counter.
UIWithNotice* SceneUi::MakeNoticeBadge(GameObject* host, engine::TextBase* count) {
    auto* badge = host->AddComponent<UIWithNotice>();
    auto* state = UiWith<engine::Animator>("State", host->transform());
    auto controller = std::make_shared<engine::AnimatorController>("notice badge");
    // The name must stay the one UIWithNotice hashes in its constructor, or the badge's writes
    // miss this parameter. It is an Int because the badge writes the state with SetInteger.
    controller->AddParameter({"NoticeState", engine::AnimatorControllerParameterType::Int});
    // The controller has this single state and no transitions are added, so the parameter holds
    // the notice state without switching animations.
    controller->AddState({"Idle", nullptr});
    state->SetController(std::move(controller));
    // The true hides the counter while there is no notice.
    badge->Configure(Ui("Mark", host->transform()), count, true, state);
    return badge;
}

engine::Button* SceneUi::MakeButton(const std::string& name, Transform* parent) {
    GameObject* object = Ui(name, parent);
    // The image shares the button's object; ColorButton relies on that when it fetches the image
    // from there.
    object->AddComponent<engine::Image>();
    return object->AddComponent<engine::Button>();
}

VLocalizationText* SceneUi::MakeLabel(Transform* parent, const std::string& name) {
    auto* label = UiWith<VLocalizationText>(name, parent);
    // The text component sits on the label's own object, so one object holds both the key and the
    // text it fills.
    label->SetTextObject(label->gameObject()->AddComponent<engine::Text>());
    return label;
}

engine::Canvas* SceneUi::MakeCanvas(const char* name, bool isDefault, int sortingOrder) {
    GameObject* object = Ui(name, nullptr);
    // This tag is what CanvasFinder searches for. It takes a single tagged object, so a second
    // default canvas in the scene would make the choice unclear.
    if (isDefault) object->SetTag(CanvasFinder::CANVAS_TAG);
    auto* canvas = object->AddComponent<engine::Canvas>();
    canvas->SetRenderMode(engine::RenderMode::ScreenSpaceOverlay);
    canvas->SetSortingOrder(sortingOrder);
    object->AddComponent<engine::GraphicRaycaster>();
    return canvas;
}

// The views are made as siblings in this order, so where they overlap the later ones are drawn
// over the earlier: the warning over the boxes, and the boxes over the loading overlay.
void SceneUi::MakeSceneViews(Transform* canvas) {
    UiWith<VLoadingOverlay>("Loading Overlay", canvas);
    MakeBox<MessageBoxYN>("Message Box", canvas);
    MakeBox<ProfileAlternativesMessage>("Alternatives Message", canvas);
    GameObject* toast = Ui("Warning", canvas);
    UiWith<engine::Text>("Label", toast->transform());
    UiWith<engine::Image>(VWarning::BACKGROUND_NAME, toast->transform());
    // Added last, when the label and the background it names are already in place.
    toast->AddComponent<VWarning>();
}

// Makes a window root with a background and a "Window" child that takes the content. Templates is
// assigned only when withTemplates is true, so callers passing false must not count on it.
SceneUi::Window SceneUi::ReusedWindow(const std::string& name, Transform* parent, bool withTemplates) {
    Window window;
    window.Root = SceneUi::Ui(name, parent);
    // Switched off before the components and children go in, so the window is put together hidden
    // and stays so until someone activates it.
    window.Root->SetActive(false);
    auto* animation = window.Root->AddComponent<VWindowAnimation>();
    animation->IsDestroyed = false;
    SceneUi::UiWith<engine::Image>("Background", window.Root->transform());
    window.Content = SceneUi::Ui("Window", window.Root->transform())->transform();
    if (withTemplates) {
        // The ignore list goes by name, so the entry and the object below share one constant and
        // have to change together.
        animation->IgnoreList().push_back(TEMPLATES);
        GameObject* templates = SceneUi::Ui(TEMPLATES, window.Root->transform());
        // The templates are there to be copied, so their holder stays inactive even when the
        // window is shown.
        templates->SetActive(false);
        window.Templates = templates->transform();
    }
    return window;
}

// Uses an item already on the object and adds one only if there is none. The icon and border
// children are made on every call, so a second call on the same object would leave two of each.
ListItem* SceneUi::IconTile(GameObject* object) {
    auto* tile = object->GetComponent<ListItem>();
    if (!tile) tile = object->AddComponent<ListItem>();
    tile->SetIconImage(SceneUi::UiWith<engine::Image>("Icon", object->transform()));
    tile->SetBorderImage(SceneUi::UiWith<engine::Image>("Border", object->transform()));
    return tile;
}

ListItemPresenter* SceneUi::FullTile(const std::string& name, Transform* parent) {
    GameObject* object = SceneUi::Ui(name, parent);
    auto* full = object->AddComponent<ListItemFull>();
    // Called once the ListItemFull is on the object, so IconTile's lookup runs with it already
    // there.
    IconTile(object);
    full->SetCountText(SceneUi::UiWith<engine::Text>("Count", object->transform()));
    full->SetNameText(SceneUi::UiWith<engine::Text>("Name", object->transform()));
    full->SetInfoText(SceneUi::UiWith<engine::Text>("Info", object->transform()));
    // The presenter comes last, after the icon, border and texts have been set.
    return object->AddComponent<ListItemPresenter>();
}

// Makes a button with no sprites or labels yet. With empty lists SetStateIndex accepts any index
// and ShowSprite returns early, so the image keeps its own sprite until the caller configures
// states.
VColorButton* SceneUi::ColorButton(const std::string& name, Transform* parent) {
    engine::Button* button = SceneUi::MakeButton(name, parent);
    auto* looks = button->gameObject()->AddComponent<VColorButton>();
    looks->Configure(button, button->GetComponent<engine::Image>(), nullptr, {});
    return looks;
}
