/*
 * Builds the whole battle scene in code: camera, input, field, interface and the objects that run
 * the battle. Register stores Build under the scene's name, and Build calls the Make helpers,
 * which create a branch of objects, connect its components and return the part that others need.
 * Connections are made by field name, so the strings here must match the fields of the components.
 * The object with the battle's logic is created inactive, receives its references while the rest
 * is built, and is switched on as the last step. Templates stay under inactive parents, which
 * keeps them out of sight whatever their own state.
 */
#include "battle_view/BattleScene.h"

#include <memory>
#include <string>
#include <vector>

#include "battle/AbilityItem.h"
#include "battle/BattlePresenter.h"
#include "battle/ButtonsPresenter.h"
#include "battle/CAnimationSystem.h"
#include "battle/CBattleHistory.h"
#include "battle/ChoosingTarget.h"
#include "battle/CreatureSkillsPanel.h"
#include "battle/ShiningItem.h"
#include "battle/TargetMarker.h"
#include "battle_view/Battle.h"
#include "battle_view/BattleFsmEvents.h"
#include "battle_view/CreatureBattleCharacterPresenter.h"
#include "battle_view/EffectInfo.h"
#include "battle/FirstLookTarget.h"
#include "battle_view/HelthbarChangeEffect.h"
#include "battle_view/PetInfo.h"
#include "battle_view/PetsInfos.h"
#include "battle_view/RewardWindowContent.h"
#include "battle_view/ShowErrorField.h"
#include "battle/SkillItem.h"
#include "battle_view/SpellBookItem.h"
#include "battle_view/TurnStatus.h"
#include "battle_view/VBattleHistory.h"
#include "battle_view/VDetailHistoryInfo.h"
#include "ui/dialogs/StoryDialogsContent.h"
#include "ui/dialogs/VDialogs.h"
#include "battle_view/VHistoryElement.h"
#include "battle_view/VHistoryListItem.h"
#include "battle_view/VPauseMenu.h"
#include "engine/content/ComponentTypes.h"
#include "battle_view/VPets.h"
#include "battle_view/VPointsProgress.h"
#include "battle_view/VPoppingText.h"
#include "battle_view/VReward.h"
#include "battle_view/VSpellBook.h"
#include "battle_view/VSpellBookButton.h"
#include "battle_view/VYourTurn.h"
#include "ui/scene/CameraOrbit.h"
#include "ui/items/CreatureListItem.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/events/EventSystem.h"
#include "engine/events/PhysicsRaycaster.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGradient.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "ui/scene/AttachTo3DObject.h"
#include "ui/input/KestromInputModule.h"
#include "ui/items/ListItem.h"
#include "ui/items/ListItemCount.h"
#include "ui/items/ListItemFull.h"
#include "ui/items/ListItemPresenter.h"
#include "ui/windows/SceneUi.h"
#include "ui/windows/WindowCloseButton.h"
#include "ui/hints/UiElementWithHint.h"
#include "ui/widgets/UserPresenter.h"
#include "ui/windows/VWindowAnimation.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

// The screen the interface is laid out for, in canvas units.
constexpr float SCREEN_WIDTH = 1920.0f;
constexpr float SCREEN_HEIGHT = 1080.0f;
constexpr float SKILL_BUTTON = 100.0f;
// The width follows from the button size and the two limits, so a change to a limit also moves
// what is placed relative to the bar. With three slots of three buttons it is 100 * 3 * 3 = 900
// units.
constexpr float SKILL_BAR_WIDTH =
    SKILL_BUTTON * ButtonsPresenter::MAX_SKILLS_NUM * ButtonsPresenter::SLOTS_NUM;
// The field: the player's team in front, the opponent's behind, a slot every few units.
constexpr float SLOT_SPACING = 3.0f;
// Used with both signs: the player's places lie at depth -4 and the opponent's at 4, which puts 8
// units between the teams.
constexpr float TEAM_DEPTH = 4.0f;
// How long the banner and a refusal stay before their clips let them go.
constexpr float YOUR_TURN_TIME = 1.5f;
constexpr float REFUSAL_TIME = 2.0f;
constexpr float FIRST_LOOK_TIME = 2.0f;

// These words serve twice: as the names of the spell book's filter toggles, in this order, and as
// the endings of the resist fields in MakeCharacteristics. They must start with a lower-case ASCII
// letter, because that method raises the first letter by arithmetic, and their spelling must stay
// that of the fields.
const char* const kElements[] = {"air", "water", "earth", "lighting", "fire", "light", "dark"};
// The order is tied to the colour table in MakeDamageText, which is read with the same index. A
// name added or moved here needs the same change there; both hold ten entries.
const char* const kDamageLooks[] = {"_healing", "_physical", "_light", "_dark",  "_lighting",
                                    "_earth",   "_air",      "_fire",  "_water", "_direct"};
// Field names shared by the plate and the characteristics panel, so both components must have all
// six. The sprite's name is the field's without the underscore: "_border_buff" gets the sprite
// "border_buff".
const char* const kBorderSprites[] = {"_border_buff",         "_border_debuff",         "_border_tactic",
                                      "_border_complex_buff", "_border_complex_debuff", "_mask_complex"};

// Connects an object to a field found by its name. The compiler does not check the string, so
// renaming a field in a component means changing it here as well.
void Wire(engine::Component& component, std::string_view name, engine::Object* object) {
    SceneUi::Wire(component, name, object);
}

template <class T>
void Set(engine::Component& component, std::string_view name, const T& value) {
    // The counterpart of Wire for plain values, such as sprites, gradients and lists. T is deduced
    // from the argument, which is why callers with a list of sprites spell out the vector type
    // instead of passing bare braces.
    engine::FieldByName::Set(component, name, value);
}

std::shared_ptr<engine::Sprite> Sprite(const std::string& name) {
    return engine::Sprite::Create(name, {64, 64});
}

// An interface rectangle anchored at the bottom left of its parent, as the layout places it.
engine::RectTransform* Area(const char* name, Transform* parent, float x, float y, float width,
                            float height) {
    auto* rect = SceneUi::Ui(name, parent)->GetComponent<engine::RectTransform>();
    // With both anchors on the same corner, the size delta is the rectangle's real size and does
    // not depend on the parent's. With the pivot at zero too, x and y are the distance from the
    // parent's bottom left corner to the rectangle's own.
    rect->SetAnchors(Vector2::zero, Vector2::zero);
    rect->SetPivot(Vector2::zero);
    rect->SetSizeDelta({width, height});
    rect->SetAnchoredPosition({x, y});
    return rect;
}

template <class T>
T* With(const char* name, Transform* parent) {
    return SceneUi::UiWith<T>(name, parent);
}

// Returns its argument so that an object can be created, hidden and passed on in one expression.
// It clears the object's own flag, so showing a parent later does not show it.
GameObject* Hidden(GameObject* object) {
    object->SetActive(false);
    return object;
}

// A clip that calls `message` on its object when it ends.
engine::Animation* EndingClip(GameObject* object, const char* clipName, float length, const char* message) {
    auto clip = std::make_shared<engine::AnimationClip>(clipName, length);
    engine::AnimationEvent end;
    // The event sits exactly at the clip's length, so the message goes out when the clip has run
    // in full. The message is matched by name, so a component on the same object must have a
    // method called that.
    end.time = length;
    end.functionName = message;
    clip->AddEvent(end);
    auto* animation = object->AddComponent<engine::Animation>();
    animation->AddClip(clip);
    return animation;
}

std::shared_ptr<engine::AnimatorController> Controller(const char* name,
                                                       const std::vector<std::string>& states,
                                                       const std::vector<std::string>& triggers = {}) {
    auto controller = std::make_shared<engine::AnimatorController>(name);
    // Each trigger becomes a parameter of the controller, and code that fires one must use the
    // same string. The trigger list may be left out, which gives a controller without parameters.
    for (const std::string& trigger : triggers)
        controller->AddParameter({trigger, engine::AnimatorControllerParameterType::Trigger});
    for (const std::string& state : states) controller->AddState({state, nullptr});
    return controller;
}

// Gives a tile its own icon and border as child images, and returns it as a plain ListItem. A
// caller that needs the derived type, as MakeHistory does for its strip, keeps its own pointer.
ListItem* Tile(ListItem* tile) {
    tile->SetIconImage(With<engine::Image>("Icon", tile->transform()));
    tile->SetBorderImage(With<engine::Image>("Border", tile->transform()));
    return tile;
}

// ----- the field -----

engine::Camera* MakeCamera() {
    GameObject* object = GameObject::Create("Main Camera");
    object->SetTag("MainCamera");
    auto* camera = object->AddComponent<engine::Camera>();
    // The raycaster on the camera lets the event system hit colliders in the field, and not just
    // interface elements.
    object->AddComponent<engine::PhysicsRaycaster>();
    object->AddComponent<CameraOrbit>();
    // The x of one slot spacing is that of the second slot, the middle one when there are three at
    // 0, 3 and 6. Looking down 35 degrees from a height of 10, the view meets the ground about 10
    // / tan 35 = 14.3 units ahead, so from depth -14 it is centred close to depth 0, between the
    // two teams. Changing the height, depth or angle alone shifts that point.
    object->transform()->SetPosition(Vector3(SLOT_SPACING, 10.0f, -14.0f));
    object->transform()->SetEulerAngles(Vector3(35.0f, 0.0f, 0.0f));
    return camera;
}

// Makes one team's row of places and returns them in slot order, so the index in the list is the
// slot number. Slot 2 of the player's team, for example, ends up at x = 6 and depth -4.
std::vector<engine::Ref<Transform>> Places(const char* team, Transform* field, float depth) {
    Transform* root = GameObject::Create(team, field)->transform();
    std::vector<engine::Ref<Transform>> places;
    for (int slot = 0; slot < ButtonsPresenter::SLOTS_NUM; ++slot) {
        Transform* place = GameObject::Create(("Slot " + std::to_string(slot)).c_str(), root)->transform();
        place->SetPosition(Vector3(SLOT_SPACING * static_cast<float>(slot), 0.0f, depth));
        places.emplace_back(place);
    }
    return places;
}

GameObject* MakeTargetMarker(Transform* parent) {
    GameObject* object = Hidden(GameObject::Create("Target Marker", parent));
    auto* marker = object->AddComponent<TargetMarker>();
    // Each string is the field's name, and skipping its first character drops the underscore for
    // the object's name: "_leftArrow" is wired to an object called "leftArrow".
    for (const char* arrow : {"_leftArrow", "_topArrow", "_rightArrow", "_bottomArrow", "_selectArrow"})
        Wire(*marker, arrow, GameObject::Create(arrow + 1, object->transform()));
    return object;
}

ChoosingTarget* MakeArc(Transform* field, engine::Collider* plane) {
    GameObject* object = Hidden(GameObject::Create("Target Arc", field));
    auto* arc = object->AddComponent<ChoosingTarget>();
    // The line element lives under a hidden parent of its own, so it stays out of sight even when
    // the arc is shown. The marker is not put there: it comes hidden from MakeTargetMarker and can
    // be shown along with the arc.
    GameObject* templates = Hidden(GameObject::Create("Templates", object->transform()));
    Wire(*arc, "_lineElement", GameObject::Create("Line Element", templates->transform()));
    Wire(*arc, "_targetMarker", MakeTargetMarker(object->transform())->GetComponent<TargetMarker>());
    Wire(*arc, "_planeCollider", plane);
    return arc;
}

// The marker over an enemy met for the first time: shown over it, gone when its clip ends.
FirstLookTarget* MakeFirstLook(Transform* field) {
    GameObject* root = Hidden(GameObject::Create("First Look Target", field));
    auto* marker = root->AddComponent<FirstLookTarget>();
    EndingClip(root, "FirstLook", FIRST_LOOK_TIME, "OnAnimationComplete");
    // The label's canvas has a hidden flag of its own, so making the root active does not yet
    // bring up the label; the canvas must be activated too. It is drawn in world space, as part of
    // the field and not of the screen.
    GameObject* canvasObject = Hidden(GameObject::Create("Label Canvas", root->transform()));
    canvasObject->AddComponent<engine::RectTransform>();
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->SetRenderMode(engine::RenderMode::WorldSpace);
    Wire(*marker, "_root", root);
    Wire(*marker, "_label", With<engine::Text>("Label", canvasObject->transform()));
    Wire(*marker, "_canvas", canvas);
    return marker;
}

// ----- the interface -----

SkillItem* MakeSkillButton(int index, Transform* parent) {
    engine::RectTransform* rect =
        Area(("Skill " + std::to_string(index)).c_str(), parent, SKILL_BUTTON * static_cast<float>(index), 0,
             SKILL_BUTTON, SKILL_BUTTON);
    GameObject* object = rect->gameObject();
    // This image covers the button and is what the pointer hits. The icon, the mana text and the
    // mana icon are taken out of raycasts below so that they do not take the hit in its place.
    object->AddComponent<engine::Image>();
    // The glow first: the dragged part takes its first child as its shine, and the glow is
    // no raycast target, so its dragged copy never hides what lies under the pointer.
    auto* shine = Area("Shine", object->transform(), 0, 0, SKILL_BUTTON, SKILL_BUTTON)
                      ->gameObject()
                      ->AddComponent<ShiningItem>();
    Wire(*shine, "_shiningObject", Hidden(GameObject::Create("Glow", shine->transform())));
    auto* icon = Area("Icon", object->transform(), 0, 0, SKILL_BUTTON, SKILL_BUTTON)
                     ->gameObject()
                     ->AddComponent<engine::Image>();
    icon->SetRaycastTarget(false);
    auto* mana = With<engine::Text>("Mana", object->transform());
    mana->SetRaycastTarget(false);
    auto* manaIcon = With<engine::Image>("Mana Icon", object->transform());
    manaIcon->SetRaycastTarget(false);
    auto* hint = With<UiElementWithHint>("Hint", object->transform());
    auto* ability = object->AddComponent<AbilityItem>();
    auto* item = object->AddComponent<SkillItem>();
    // The parts are connected after all of them exist. The ability component sits on the same
    // object as the item, while the icon, mana and hint are children, so the item holds references
    // and does not rely on the order of its children.
    Wire(*item, "_icon", icon);
    Wire(*item, "_manaField", mana);
    Wire(*item, "_manaIconEnabled", manaIcon);
    Wire(*item, "_hint", hint);
    Wire(*item, "_abilityItem", ability);
    Set(*item, "_defaultIcon", Sprite("skill_default"));
    return item;
}

// Three panels side by side along the bottom, one per slot, three buttons in each.
ButtonsPresenter* MakeSkillBar(Transform* canvas) {
    const float panelWidth = SKILL_BUTTON * ButtonsPresenter::MAX_SKILLS_NUM;
    const float width = SKILL_BAR_WIDTH;
    // Centres the bar on the screen: with a width of 900 it starts at (1920 - 900) / 2 = 510 and
    // ends at 1410.
    const float left = (SCREEN_WIDTH - width) / 2;
    engine::RectTransform* bar = Area("Skill Bar", canvas, left, 0, width, SKILL_BUTTON);
    engine::RectTransform* grid = Area("Grid", bar->transform(), 0, 0, width, SKILL_BUTTON);
    for (int p = 0; p < ButtonsPresenter::SLOTS_NUM; ++p) {
        engine::RectTransform* panel = Area(("Panel " + std::to_string(p)).c_str(), grid->transform(),
                                            panelWidth * static_cast<float>(p), 0, panelWidth, SKILL_BUTTON);
        engine::RectTransform* buttons = Area("Buttons", panel->transform(), 0, 0, panelWidth, SKILL_BUTTON);
        // Buttons are placed relative to their panel, so each panel numbers and positions its own
        // from zero. With three buttons a panel is 300 wide, and the second button of the second
        // panel starts at 300 + 100 = 400 from the bar's left edge.
        for (int j = 0; j < ButtonsPresenter::MAX_SKILLS_NUM; ++j) MakeSkillButton(j, buttons->transform());
        // The panel's grid is the inner object with the buttons, while the presenter's grid below
        // is the one with the panels. The two fields share a name but sit on different levels, so
        // they must not be swapped.
        Wire(*panel->gameObject()->AddComponent<CreatureSkillsPanel>(), "_grid", buttons->transform());
    }
    auto* presenter = bar->gameObject()->AddComponent<ButtonsPresenter>();
    Wire(*presenter, "_grid", grid);
    // Shown from the player's first turn on.
    bar->gameObject()->SetActive(false);
    return presenter;
}

void MakeSpellBookItem(Transform* grid) {
    GameObject* object = SceneUi::Ui("Scroll", grid);
    GameObject* tileObject = SceneUi::Ui("Tile", object->transform());
    auto* tile = tileObject->AddComponent<ListItemCount>();
    tile->SetIconImage(With<engine::Image>("Icon", tileObject->transform()));
    tile->SetCountText(With<engine::Text>("Count", tileObject->transform()));
    auto* item = object->AddComponent<SpellBookItem>();
    Wire(*item, "_listItem", tile);
    Wire(*item, "_button", object->AddComponent<engine::Button>());
    // One loop serves the texts and the next the images, since the field name also gives the
    // child's name once the underscore is skipped. A new text or image field needs its name added
    // to the matching list.
    for (const char* text : {"_descriptionField", "_manaField", "_nameFieldActive", "_nameFieldInactive"})
        Wire(*item, text, With<engine::Text>(text + 1, object->transform()));
    for (const char* image :
         {"_manaSprite", "_backActive", "_backInactive", "_gemBackActive", "_gemBackInactive"})
        Wire(*item, image, With<engine::Image>(image + 1, object->transform()));
}

VSpellBook* MakeSpellBook(Transform* canvas) {
    GameObject* root = Hidden(SceneUi::Ui("Spell Book", canvas));
    root->AddComponent<VWindowAnimation>()->IsDestroyed = false;
    GameObject* window = SceneUi::Ui("Window", root->transform());
    SceneUi::MakeButton("BigClose", window->transform());
    auto* page = With<engine::Text>("Page", root->transform());
    auto* grid = SceneUi::Ui("Grid", root->transform())->GetComponent<engine::RectTransform>();
    MakeSpellBookItem(grid->transform());
    auto* book = root->AddComponent<VSpellBook>();
    Wire(*book, "_grid", grid);
    Wire(*book, "_page", page);
    // The enabled and disabled lists run in parallel: index 0 is mana and index 1 is crystal in
    // both. Reordering one without the other would pair the wrong pictures.
    Set(*book, "_enableMana",
        std::vector<std::shared_ptr<engine::Sprite>>{Sprite("mana_on"), Sprite("crystal_on")});
    Set(*book, "_disableMana",
        std::vector<std::shared_ptr<engine::Sprite>>{Sprite("mana_off"), Sprite("crystal_off")});

    // The listeners hold a Ref and test it on each click, so a click that arrives after the book
    // is destroyed does nothing. A raw pointer would give them no way to know.
    const engine::Ref<VSpellBook> bookRef(book);
    SceneUi::MakeButton("Previous Page", root->transform())->onClick().AddListener([bookRef] {
        if (bookRef) bookRef->PrevPage();
    });
    SceneUi::MakeButton("Next Page", root->transform())->onClick().AddListener([bookRef] {
        if (bookRef) bookRef->NextPage();
    });
    GameObject* filters = SceneUi::Ui("Filters", root->transform());
    auto* group = filters->AddComponent<engine::ToggleGroup>();
    // The filter for everything comes first, followed by one for each element, which makes eight
    // toggles with the seven names above. Being first is what marks it as the one that starts
    // switched on.
    std::vector<const char*> names = {VSpellBook::FILTER_ALL};
    names.insert(names.end(), std::begin(kElements), std::end(kElements));
    for (const char* name : names) {
        auto* toggle = With<engine::Toggle>(name, filters->transform());
        toggle->SetGroup(group);
        // The comparison is between pointers, not characters, and works because both sides come
        // from this same list. The state is set without notifying, and before the listener is
        // added, so building the book does not trigger a filter change.
        toggle->SetIsOnWithoutNotify(name == names.front());
        const engine::Ref<engine::Toggle> toggleRef(toggle);
        toggle->onValueChanged().AddListener([bookRef, toggleRef](bool isOn) {
            // Choosing a filter changes two toggles in the group, the one going off and the one
            // coming on. Reacting to the second alone means a single filter change per choice.
            if (isOn && bookRef && toggleRef) bookRef->ChangeFilterHandle(toggleRef.Get());
        });
    }
    return book;
}

VSpellBookButton* MakeSpellBookButton(Transform* canvas, Battle* battle) {
    engine::RectTransform* rect =
        Area("Spell Book Button", canvas, (SCREEN_WIDTH - SKILL_BAR_WIDTH) / 2 - SKILL_BUTTON * 1.5f, 0,
             SKILL_BUTTON, SKILL_BUTTON);
    rect->gameObject()->AddComponent<engine::Image>();
    auto* button = rect->gameObject()->AddComponent<engine::Button>();
    auto* view = button->gameObject()->AddComponent<VSpellBookButton>();
    Wire(*view, "_icon", With<engine::Image>("Icon", button->transform()));
    const engine::Ref<Battle> battleRef(battle);
    button->onClick().AddListener([battleRef] {
        if (battleRef) battleRef->SpellsBookPressedHandle();
    });
    return view;
}

TurnStatus* MakeTurnStatus(Transform* canvas) {
    // Measured back from the right edge: x is 1920 - 250 = 1670 and the width is 200, so the block
    // ends at 1870, half a button from the edge. It also starts half a button above the bottom.
    GameObject* root = Area("Turn Status", canvas, SCREEN_WIDTH - 2.5f * SKILL_BUTTON, SKILL_BUTTON / 2,
                            2 * SKILL_BUTTON, SKILL_BUTTON)
                           ->gameObject();
    auto* slider = With<engine::Slider>("Timer", root->transform());
    auto* fill = With<engine::Image>("Fill", slider->transform());
    // The slider changes the size of the rectangle it is given here, so without this step its
    // value would not be visible.
    slider->SetFillRect(fill->GetComponent<engine::RectTransform>());
    auto* label = With<engine::Text>("Label", root->transform());
    GameObject* toggleObject =
        Area("End Turn", root->transform(), 0, 0, 2 * SKILL_BUTTON, SKILL_BUTTON)->gameObject();
    toggleObject->AddComponent<engine::Image>();
    auto* toggle = toggleObject->AddComponent<engine::Toggle>();
    GameObject* hint = Hidden(SceneUi::Ui("End Turn Hint", root->transform()));
    auto* hintAnimation = hint->AddComponent<engine::Animation>();
    // The clip is named by TurnStatus's own constant, which keeps the name in one place for both
    // sides. The hint object starts hidden, apart from the rest of the block.
    hintAnimation->AddClip(std::make_shared<engine::AnimationClip>(TurnStatus::END_TURN_CLIP, 1.0f, true));
    auto* status = root->AddComponent<TurnStatus>();
    Wire(*status, "_toggle", toggle);
    Wire(*status, "_slider", slider);
    Wire(*status, "_label", label);
    Wire(*status, "_endTurnAnimation", hintAnimation);
    return status;
}

void MakeHistoryLine(Transform* reactions) {
    GameObject* object = SceneUi::Ui("Line", reactions);
    auto* line = object->AddComponent<VHistoryElement>();
    // The effect tile is put inside the container and the container is what the line is given, so
    // the line reaches the tile as a child and not through a field.
    Transform* effects = SceneUi::Ui("Effects", object->transform())->transform();
    Tile(With<ListItem>("Effect", effects));
    Wire(*line, "_border", With<engine::Image>("Border", object->transform()));
    Wire(*line, "_icon", With<engine::Image>("Icon", object->transform()));
    Wire(*line, "_damageIcon", With<engine::Image>("Damage Icon", object->transform()));
    Wire(*line, "_deathIcon", SceneUi::Ui("Death", object->transform()));
    Wire(*line, "_damage", With<engine::Text>("Damage", object->transform()));
    Wire(*line, "_healthInfo", With<engine::Text>("Health", object->transform()));
    Wire(*line, "_missMessage", With<engine::Text>("Miss", object->transform()));
    Wire(*line, "_effectContainer", effects);
}

// The folded strip with its tile template, the detail area with its box, the reaction line
// template and the effect icon template.
VBattleHistory* MakeHistory(Transform* canvas) {
    // The root is hidden while the parts are made and connected, and shown at the end, so the
    // strip does not become active with empty fields. The action zone, the block and the detail
    // area were hidden on their own and stay so after the root is shown.
    GameObject* root = Hidden(SceneUi::Ui("History", canvas));
    auto* strip = root->AddComponent<VBattleHistory>();
    GameObject* actionZone = Hidden(SceneUi::Ui("Action Zone", root->transform()));
    Transform* content = SceneUi::Ui("Content", actionZone->transform())->transform();
    auto* tile = With<VHistoryListItem>("Tile", content);
    Tile(tile);
    tile->gameObject()->AddComponent<engine::LayoutElement>()->SetPreferredWidth(SKILL_BUTTON);
    GameObject* background = Hidden(SceneUi::Ui("Block", root->transform()));
    GameObject* arrow = SceneUi::Ui("Arrow", root->transform());
    auto* lastAction = With<engine::Image>("Last Action", root->transform());

    GameObject* detailArea = Hidden(SceneUi::Ui("Detail Area", root->transform()));
    GameObject* box = SceneUi::Ui("Info Box", detailArea->transform());
    auto* detail = With<VDetailHistoryInfo>("Detail", box->transform());
    detail->gameObject()->AddComponent<engine::LayoutElement>();
    auto* element = Tile(With<ListItem>("Element", detail->transform()));
    Transform* reactions = SceneUi::Ui("Reactions", detail->transform())->transform();
    MakeHistoryLine(reactions);
    Wire(*detail, "_historyElement", element);
    Wire(*detail, "_reactionList", reactions);
    // The field is spelled this way in the component, and the string must follow it. The sprites
    // go in by position: damage, heal, debuff, buff.
    Set(*detail, "_rectionSprite",
        std::vector<std::shared_ptr<engine::Sprite>>{Sprite("reaction_damage"), Sprite("reaction_heal"),
                                                     Sprite("reaction_debuff"), Sprite("reaction_buff")});

    Wire(*strip, "_detailInfo", detail);
    Wire(*strip, "_detailInfoArea", detailArea);
    Wire(*strip, "_actionZone", actionZone);
    // Position matters here as well: the border for the player's own actions is first, the
    // opponent's second.
    Set(*strip, "_historyBorders",
        std::vector<std::shared_ptr<engine::Sprite>>{Sprite("history_own"), Sprite("history_opponent")});
    Wire(*strip, "_historyContainer", content);
    Wire(*strip, "_infoBox", box);
    Wire(*strip, "_arrow", arrow);
    Wire(*strip, "_blockBackground", background);
    Wire(*strip, "_lastAction", lastAction);
    root->SetActive(true);
    return strip;
}

// Makes the icon of an effect, used in two places: as the template for the plates over creatures
// and as the entry in the buffs of the characteristics panel. A change to its children or triggers
// shows up in both.
EffectInfo* MakeEffectIcon(Transform* parent) {
    GameObject* object = SceneUi::Ui("Effect Icon", parent);
    auto* icon = object->AddComponent<EffectInfo>();
    auto* animator = object->AddComponent<engine::Animator>();
    animator->SetController(Controller("effect icon", {"Idle"}, {"Add", "Modify", "Remove", "Exit"}));
    icon->SetIconImage(With<engine::Image>("Picture", object->transform()));
    icon->SetBorderImage(With<engine::Image>("Border", object->transform()));
    Wire(*icon, "_countText",
         With<engine::Text>("Value", SceneUi::Ui("Count Badge", object->transform())->transform()));
    Wire(*icon, "_durationText",
         With<engine::Text>("Value", SceneUi::Ui("Turns Badge", object->transform())->transform()));
    Wire(*icon, "_animatorController", animator);
    Wire(*icon, "_mask", With<engine::Image>("Mask", object->transform()));
    return icon;
}

PetInfo* MakePlateTemplate(Transform* templates) {
    GameObject* object = SceneUi::Ui("Plate", templates);
    object->AddComponent<AttachTo3DObject>();
    auto* plate = object->AddComponent<PetInfo>();
    auto* slider = With<engine::Slider>("Health", object->transform());
    auto* trail = With<engine::Image>("Trail", slider->transform());
    // The change effect sits on the slider's object and is wired to the same slider as the plate.
    // Its trail image is a child of the slider, separate from the plate's other parts.
    auto* change = slider->gameObject()->AddComponent<HelthbarChangeEffect>();
    Wire(*change, "_healthSlider", slider);
    Wire(*change, "_effectImage", trail);
    Wire(*plate, "_healthSlider", slider);
    Wire(*plate, "_healthText", With<engine::Text>("Health Text", object->transform()));
    Wire(*plate, "_level", With<engine::Text>("Level", object->transform()));
    Wire(*plate, "_animation", object->AddComponent<engine::Animation>());
    Wire(*plate, "_effectsGrid", SceneUi::Ui("Effects", object->transform()));
    // The icon is created beside the plate among the templates, not inside the effects grid, so a
    // plate starts with an empty grid.
    Wire(*plate, "_effectInfoTemplate", MakeEffectIcon(templates));
    for (const char* sprite : kBorderSprites) Set(*plate, sprite, Sprite(sprite + 1));
    return plate;
}

VPointsProgress* MakeManaRow(const char* name, Transform* parent) {
    GameObject* object = SceneUi::Ui(name, parent);
    GameObject* grid = SceneUi::Ui("Grid", object->transform());
    GameObject* pip = SceneUi::Ui("Pip", grid->transform());
    // The single pip carries the full picture on its image, and the row is given just the empty
    // one. The pip also has a toggle, which holds its on or off state.
    pip->AddComponent<engine::Image>()->SetSprite(Sprite("mana_full"));
    pip->AddComponent<engine::Toggle>();
    auto* row = object->AddComponent<VPointsProgress>();
    Wire(*row, "_grid", grid->transform());
    Set(*row, "_emptyMana", Sprite("mana_empty"));
    return row;
}

PetsInfos* MakePlates(Transform* canvas) {
    GameObject* root = Hidden(SceneUi::Ui("Plates", canvas));
    GameObject* container = SceneUi::Ui("Health Bars", root->transform());
    // The templates have their own hidden flag, so they remain out of sight when the root is shown
    // at the end of this method. The health bar container beside them becomes visible with the
    // root.
    GameObject* templates = Hidden(SceneUi::Ui("Templates", root->transform()));
    auto* plates = root->AddComponent<PetsInfos>();
    Wire(*plates, "_healthBarContainer", container->GetComponent<engine::RectTransform>());
    Wire(*plates, "_petInfoTemplate", MakePlateTemplate(templates->transform()));
    Wire(*plates, "_selfMana", MakeManaRow("Self Mana", root->transform()));
    Wire(*plates, "_opponentMana", MakeManaRow("Opponent Mana", root->transform()));
    root->SetActive(true);
    return plates;
}

// A player's plate in a top corner.
UserPresenter* MakePlayerInfo(const char* name, Transform* canvas, bool left) {
    // Four buttons wide, so 400 units: the left plate starts at 0 and the right one at 1920 - 400
    // = 1520. Both start at 1080 - 100 = 980, which brings their tops to the screen's upper edge.
    const float width = 4 * SKILL_BUTTON;
    GameObject* object =
        Area(name, canvas, left ? 0 : SCREEN_WIDTH - width, SCREEN_HEIGHT - SKILL_BUTTON, width, SKILL_BUTTON)
            ->gameObject();
    auto* presenter = object->AddComponent<UserPresenter>();
    engine::Button* avatar = SceneUi::MakeButton("Avatar", object->transform());
    presenter->Configure(With<engine::Text>("Name", object->transform()),
                         avatar->GetComponent<engine::Image>(),
                         With<engine::Text>("Position", object->transform()),
                         With<engine::Image>("Top Emblem", object->transform()),
                         {Sprite("top_1"), Sprite("top_2"), Sprite("top_3")});
    const engine::Ref<UserPresenter> presenterRef(presenter);
    avatar->onClick().AddListener([presenterRef] {
        if (presenterRef) presenterRef->OnClickAvatarHandler();
    });
    return presenter;
}

CreatureBattleCharacterPresenter* MakeCharacteristics(Transform* canvas) {
    GameObject* root = Hidden(SceneUi::Ui("Characteristics", canvas));
    auto* panel = root->AddComponent<CreatureBattleCharacterPresenter>();
    GameObject* cellObject = SceneUi::Ui("Cell", root->transform());
    auto* tile = cellObject->AddComponent<ListItem>();
    tile->SetIconImage(With<engine::Image>("Icon", cellObject->transform()));
    Transform* stars = SceneUi::Ui("Stars", cellObject->transform())->transform();
    SceneUi::Ui("Star", stars);
    auto* cell = cellObject->AddComponent<CreatureListItem>();
    // The cell takes its parts in one record, so the stars, the tile and the level text are made
    // first and handed over together. The star inside the container is a single one.
    CreatureListItem::Parts parts;
    parts.EvolutionLevelStarsContainer = stars;
    parts.ItemSlot = tile;
    parts.Level = With<engine::Text>("Level", cellObject->transform());
    cell->Configure(parts);
    Wire(*panel, "_creatureItem", cell);
    for (const char* text : {"_creatureName", "_creatureLevel", "_creatureType", "_commonPhishResDetail",
                             "_commonPhyshDamageDetail"})
        Wire(*panel, text, With<engine::Text>(text + 1, root->transform()));
    for (const char* field : {"_commonHealth", "_commonPhishRes", "_commonPhyshDamage"}) {
        auto* full = With<ListItemFull>(field + 1, root->transform());
        full->SetInfoText(With<engine::Text>("Info", full->transform()));
        full->SetCountText(With<engine::Text>("Count", full->transform()));
        Wire(*panel, field, full);
    }
    for (const char* element : kElements) {
        std::string field = "_resist" + std::string(element);
        // The prefix "_resist" has seven characters, so index 7 is the first letter of the
        // element, which is raised to upper case: "_resistair" becomes "_resistAir". Changing the
        // prefix means changing this index.
        field[7] = static_cast<char>(field[7] - 'a' + 'A');
        auto* counted = With<ListItemCount>(field.c_str() + 1, root->transform());
        counted->SetCountText(With<engine::Text>("Count", counted->transform()));
        counted->gameObject()->AddComponent<UiElementWithHint>();
        Wire(*panel, field, counted);
    }
    for (const char* sprite : kBorderSprites) Set(*panel, sprite, Sprite(sprite + 1));
    Transform* buffs = SceneUi::Ui("Buffs", root->transform())->transform();
    MakeEffectIcon(buffs)->gameObject()->AddComponent<UiElementWithHint>();
    Wire(*panel, "_buffsGrid", buffs);
    // Closing hides the panel and keeps the object, so the reference the battle holds stays valid
    // and the panel can be shown again.
    const engine::Ref<GameObject> rootRef(root);
    SceneUi::MakeButton("Close", root->transform())->onClick().AddListener([rootRef] {
        if (rootRef) rootRef->SetActive(false);
    });
    return panel;
}

// ----- the templates the view copies onto the canvas -----

VPoppingText* MakeDamageText(Transform* templates) {
    GameObject* object = SceneUi::Ui("Damage Text", templates);
    auto* animator = object->AddComponent<engine::Animator>();
    // The trigger's name is the component's own constant, so the controller and the code that
    // fires it cannot drift apart.
    animator->SetController(Controller("popping text", {"Pop"}, {VPoppingText::IS_CRITICAL}));
    auto* text = object->AddComponent<VPoppingText>();
    Wire(*text, "_textField", object->AddComponent<engine::Text>());
    Wire(*text, "_animator", animator);
    // One look per damage type, the colours of the elements.
    const engine::Color colours[] = {engine::Color::green,  engine::Color::white,
                                     engine::Color::yellow, engine::Color::magenta,
                                     engine::Color::cyan,   engine::Color(0.6f, 0.4f, 0.2f, 1),
                                     engine::Color::gray,   engine::Color::red,
                                     engine::Color::blue,   engine::Color::white};
    for (std::size_t i = 0; i < std::size(kDamageLooks); ++i) {
        engine::TextGradient look;
        // The same colour in all four corners makes the gradient flat. By index, look 0 is healing
        // in green, look 5 is earth in brown and look 7 is fire in red.
        look.topLeft = look.topRight = look.bottomLeft = look.bottomRight = colours[i];
        Set(*text, kDamageLooks[i], look);
    }
    return text;
}

GameObject* MakeRefusal(Transform* templates) {
    GameObject* object = SceneUi::Ui("Refusal", templates);
    With<engine::Text>("Label", object->transform());
    object->AddComponent<ShowErrorField>();
    // The clip's length decides how long the refusal stays: after 2 seconds its last event calls
    // the named method on the object, where ShowErrorField was added just before.
    EndingClip(object, "Refusal", REFUSAL_TIME, "AnimationEndsHandle");
    return object;
}

GameObject* MakeYourTurn(Transform* templates) {
    GameObject* object = SceneUi::Ui("Your Turn", templates);
    With<engine::Text>("Label", object->transform());
    object->AddComponent<VYourTurn>();
    // Works as the refusal does, with a shorter clip of 1.5 seconds and a different method name,
    // which must match the one in VYourTurn.
    EndingClip(object, "YourTurn", YOUR_TURN_TIME, "ReadyToDestroy");
    return object;
}

// The pause menu on the second canvas, where the battle controller looks for it; the pause
// button has the controller open it as a window.
void MakePauseMenu(Transform* canvas, BattlePresenter* presenter) {
    Transform* overlay = SceneUi::MakeCanvas("Canvas2", false, 10)->transform();
    GameObject* root = Hidden(SceneUi::Ui("PauseMenu", overlay));
    root->AddComponent<VWindowAnimation>()->IsDestroyed = false;
    auto* menu = root->AddComponent<VPauseMenu>();
    const engine::Ref<VPauseMenu> menuRef(menu);
    engine::Button* back = SceneUi::MakeButton("Back", root->transform());
    engine::Button* restart = SceneUi::MakeButton("Restart", root->transform());
    engine::Button* exit = SceneUi::MakeButton("Exit", root->transform());
    back->onClick().AddListener([menuRef] {
        if (menuRef) menuRef->OnClickBack();
    });
    restart->onClick().AddListener([menuRef] {
        if (menuRef) menuRef->OnClickRestart();
    });
    exit->onClick().AddListener([menuRef] {
        if (menuRef) menuRef->OnClickExit();
    });
    Wire(*menu, "_restartButton", restart);
    Wire(*menu, "_exitButton", exit);
    const engine::Ref<BattlePresenter> presenterRef(presenter);
    // Lies in the column at the right edge, one row below the opponent's plate: x is 1920 - 100 =
    // 1820 and y is 1080 - 200 = 880, so its top meets the plate's bottom at 980.
    engine::RectTransform* pause = Area("Pause Button", canvas, SCREEN_WIDTH - SKILL_BUTTON,
                                        SCREEN_HEIGHT - 2 * SKILL_BUTTON, SKILL_BUTTON, SKILL_BUTTON);
    pause->gameObject()->AddComponent<engine::Image>();
    pause->gameObject()->AddComponent<engine::Button>()->onClick().AddListener([presenterRef] {
        if (presenterRef) presenterRef->OnClickSettings();
    });
}

// Where the mission's battle tutorial goes, above the battle's widgets, and the tutorials'
// manager, added by its registered type: the battle knows the tutorials by name only.
void MakeTutorials(Transform* canvas) {
    SceneUi::Ui(BattleScene::TUTORIAL_CONTAINER, canvas);
    GameObject* manager = GameObject::Create(BattleScene::TUTORIAL_MANAGER);
    // The type is looked up by name at run time and added if it has been registered. If it has
    // not, the object stays without that component and the battle is built as usual.
    if (engine::ComponentTypes::Global().Contains(BattleScene::TUTORIAL_MANAGER))
        engine::ComponentTypes::Global().Add(*manager, BattleScene::TUTORIAL_MANAGER);
}

}  // namespace

void BattleScene::Register() {
    // Nothing is built at this point. The function is stored under the scene's name and runs when
    // that scene is loaded, so registration has to come before the first load.
    engine::SceneManager::RegisterScene(SCENE_NAME, [] { Build(); });
}

void BattleScene::Build() {
    MakeCamera();
    GameObject* events = GameObject::Create("EventSystem");
    events->AddComponent<engine::EventSystem>();
    events->AddComponent<KestromInputModule>();

    GameObject* field = GameObject::Create("Field");
    auto* pets = GameObject::Create("Pets", field->transform())->AddComponent<VPets>();
    // The player's row gets the negative depth, which is the side of the camera at -14, and the
    // opponent's the positive one, farther away.
    const auto own = Places("Teammate Places", field->transform(), -TEAM_DEPTH);
    const auto opponent = Places("Opponent Places", field->transform(), TEAM_DEPTH);
    // The surface a dragged skill aims over.
    GameObject* planeObject = Hidden(GameObject::Create("Aiming Plane", field->transform()));
    auto* plane = planeObject->AddComponent<engine::BoxCollider>();
    // With three slots the box is 24 wide and 16 deep around x = 3, so it reaches from -9 to 15
    // across and from -8 to 8 in depth. Both rows, at x 0 to 6 and depth -4 and 4, lie well
    // inside, leaving room to drag past them.
    plane->SetSize(Vector3(SLOT_SPACING * 8, 0.1f, TEAM_DEPTH * 4));
    planeObject->transform()->SetPosition(Vector3(SLOT_SPACING, 0.0f, 0.0f));
    ChoosingTarget* arc = MakeArc(field->transform(), plane);
    GameObject* fieldTemplates = Hidden(GameObject::Create("Templates", field->transform()));
    // A second marker, separate from the arc's own, kept as a template. The battle is given this
    // one as a game object, while the arc's field of the same name takes the TargetMarker
    // component.
    GameObject* targetMarker = MakeTargetMarker(fieldTemplates->transform());

    engine::Canvas* canvasComponent = SceneUi::MakeCanvas("Canvas", true, 0);
    canvasComponent->GetComponent<engine::RectTransform>()->SetSizeDelta({SCREEN_WIDTH, SCREEN_HEIGHT});
    Transform* canvas = canvasComponent->transform();
    // Hiding this parent hides the templates under it while their own flags stay on. A copy placed
    // under a visible parent is therefore active without a further step.
    GameObject* uiTemplates = Hidden(SceneUi::Ui("Templates", canvas));

    // The logic components are added to an inactive object because they depend on each other and
    // on views that do not exist yet. Activating it earlier would start them with empty
    // references.
    GameObject* client = Hidden(GameObject::Create("Client"));
    auto* presenter = client->AddComponent<BattlePresenter>();
    auto* battle = client->AddComponent<Battle>();
    auto* player = client->AddComponent<CAnimationSystem>();
    auto* relay = client->AddComponent<BattleFsmEvents>();
    auto* history = client->AddComponent<CBattleHistory>();
    player->BattleView = battle;
    // The relay gets just the creatures' registry here. Its Player is not set, so it falls back to
    // the shared animation system, and its lists of machines begin empty.
    relay->PetsViewsContainer = pets;
    // The presenter and the arc are given the same collider, so both aim over one surface.
    Wire(*presenter, "_raycastCollider", plane);
    Wire(*presenter, "_firstLookTarget", MakeFirstLook(field->transform()));
    Wire(*presenter, "_pvpIntro", Hidden(SceneUi::Ui("PvP Intro", canvas)));

    Wire(*battle, "_client", presenter);
    Wire(*battle, "_animationSystem", player);
    Wire(*battle, "_fsmEvents", relay);
    Wire(*battle, "_historyModel", history);
    Wire(*battle, "_petsContainer", pets);
    Set(*battle, "_defaultTeammatePositions", own);
    Set(*battle, "_defaultOpponentPositions", opponent);
    Wire(*battle, "_lineRenderer", arc);
    Wire(*battle, "_targetMarker", targetMarker);
    for (const char* marker :
         {"_friendlyEffect", "_enemyEffect", "_friendlyEffectSelected", "_enemyEffectSelected"})
        Wire(*battle, marker, GameObject::Create(marker + 1, fieldTemplates->transform()));

    // The interface is created from here on in drawing order, since later siblings on a canvas are
    // drawn over earlier ones. The spell book and the characteristics panel come after the bars
    // and plates so that they cover them when open.
    Wire(*battle, "_petsInfos", MakePlates(canvas));
    Wire(*battle, "_hpPoppingCont", SceneUi::Ui("Popping Texts", canvas)->transform());
    Wire(*battle, "_playerInfo", MakePlayerInfo("Player Info", canvas, true));
    Wire(*battle, "_opponentInfo", MakePlayerInfo("Opponent Info", canvas, false));
    Wire(*battle, "_history", MakeHistory(canvas));
    Wire(*battle, "_turnStatus", MakeTurnStatus(canvas));
    Wire(*battle, "_buttons", MakeSkillBar(canvas));
    // The button needs the battle component for its click, which is why it takes one more argument
    // than its neighbours. The battle is still inactive now, but the click reads it later.
    Wire(*battle, "_spellBookButton", MakeSpellBookButton(canvas, battle));
    Wire(*battle, "_spellBook", MakeSpellBook(canvas));
    Wire(*battle, "_charatecterPresenter", MakeCharacteristics(canvas));
    Wire(*battle, "_damageTextTemplate", MakeDamageText(uiTemplates->transform()));
    Wire(*battle, "_errorTemplate", MakeRefusal(uiTemplates->transform()));
    Wire(*battle, "_yourTurnTemplate", MakeYourTurn(uiTemplates->transform()));
    Wire(*battle, "_rewardTemplate", RewardWindowContent::Build(uiTemplates->transform())->gameObject());
    // The battle plays its copy of the story dialogs itself, before any window manager shows it.
    VDialogs* dialogs = StoryDialogsContent::Build(uiTemplates->transform());
    // The flag is set on the dialogs' own object. They still do not show, because the templates
    // parent is hidden, but a copy of them starts active.
    dialogs->gameObject()->SetActive(true);
    Wire(*battle, "_dialogsTemplate", dialogs->gameObject());
    SceneUi::MakeSceneViews(canvas);
    MakeTutorials(canvas);
    MakePauseMenu(canvas, presenter);

    // Must stay last: from here the battle's components are live and may use anything connected
    // above.
    client->SetActive(true);
}
