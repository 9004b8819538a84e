#pragma once

#include <memory>
#include <string>
#include <vector>

#include "creatures/Barrack.h"
#include "creatures/BarrackPresenter.h"
#include "creatures/CreatureListItemToggle.h"
#include "creatures/CreaturePreview.h"
#include "creatures/IBarrackTalents.h"
#include "creatures/IGradeSlotItemWindow.h"
#include "creatures/ListItemWear.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "ui/hints/UiElementWithHint.h"
#include "ui/items/ListItemCount.h"
#include "ui/scene/CameraOrbit.h"
#include "ui/scene/PreviewPetPlace.h"
#include "ui/text/VLocalizationText.h"
#include "ui/widgets/ListItemToggle.h"
#include "ui/widgets/UIWithNotice.h"
#include "ui/windows/VWindowAnimation.h"

namespace barrack_scene {

using engine::GameObject;

template <class T>
T* Add(const std::string& name, engine::Transform* parent) {
    return GameObject::Create(name, parent)->AddComponent<T>();
}

// An item tile with its icon and border images.
inline ListItem* Tile(GameObject* object) {
    auto* tile = object->GetComponent<ListItem>() ? object->GetComponent<ListItem>()
                                                  : object->AddComponent<ListItem>();
    tile->SetIconImage(Add<engine::Image>("Icon", object->transform()));
    tile->SetBorderImage(Add<engine::Image>("Border", object->transform()));
    return tile;
}

// A creature cell as the scene holds it: a tile, a row toggle in the grid's group, a badge,
// a star container with one template star, a plain level label.
inline CreatureListItemToggle* MakeCell(engine::Transform* parent, engine::ToggleGroup* group) {
    GameObject* object = GameObject::Create("Cell", parent);
    Tile(object);
    auto* toggle = object->AddComponent<engine::Toggle>();
    if (group) toggle->SetGroup(group);
    object->AddComponent<ListItemToggle>()->SetToggle(toggle);
    object->AddComponent<engine::LayoutElement>();
    GameObject* content = GameObject::Create("Content", object->transform());
    GameObject* stars = GameObject::Create("Stars", content->transform());
    GameObject::Create("Star", stars->transform());
    auto* cell = object->AddComponent<CreatureListItemToggle>();
    CreatureListItem::Parts parts;
    parts.EvolutionLevelStarsContainer = stars->transform();
    parts.Level = Add<engine::Text>("Level", object->transform());
    parts.BorderBoss = engine::Sprite::Create("sprite", {8.0f, 8.0f});
    cell->Configure(parts);
    auto* notice = Add<UIWithNotice>("Notice", object->transform());
    cell->SetNotice(notice);
    return cell;
}

inline ListItemWear* MakeSlot(engine::Transform* parent) {
    GameObject* object = GameObject::Create("Slot", parent);
    ListItemWear::Parts parts;
    parts.Tile = Tile(object);
    parts.AvailableStatus = Add<engine::Image>("Status", object->transform());
    parts.Dark = Add<engine::Image>("Dark", object->transform());
    parts.Notice = GameObject::Create("SlotNotice", object->transform());
    parts.GrayscaleMaterial = std::make_shared<engine::Material>(nullptr);
    parts.Button = object->AddComponent<engine::Button>();
    auto* slot = object->AddComponent<ListItemWear>();
    slot->Configure(parts);
    return slot;
}

// The talents tab's views as the barrack sees them: every call is kept.
class FakeTalents : public engine::MonoBehaviour, public IBarrackTalents {
public:
    std::vector<std::string> Branches;
    NodesByBranch Nodes;
    std::string PointsText;
    bool LearnAllVisible = false, ResetVisible = false, DefaultDescriptionVisible = false;
    bool TreeVisible = false;
    std::string Condition, Description, CurrentDetails, NextDetails, Name, Icon;
    bool ConditionVisible = false, PriceVisible = false;
    SubclassSpend Price;
    bool LearnVisible = false, LearnInteractable = false, LearnWarning = false;
    std::vector<std::vector<int>> Highlighted;
    engine::Transform* ItemSlot = nullptr;
    rx::Event<int, int, int> NodeSelected;
    rx::Event<> BranchEnabled, LearnAll, Reset, Learn, LearnWarningPress;

    void SetBranchesAndNodes(const std::vector<std::string>& branches, const NodesByBranch& nodes) override {
        Branches = branches;
        Nodes = nodes;
    }
    void SetNodes(const NodesByBranch& nodes) override { Nodes = nodes; }
    void HighlightTalentNode(int branch, int x, int y) override { Highlighted.push_back({branch, x, y}); }
    void SetPointsText(const std::string& text) override { PointsText = text; }
    void SetLearnAllVisible(bool visible) override { LearnAllVisible = visible; }
    void SetResetVisible(bool visible) override { ResetVisible = visible; }
    engine::Transform* SelectedTalentItemSlot() const override { return ItemSlot; }
    bool IsTreeVisible() const override { return TreeVisible; }
    const rx::Event<int, int, int>& OnTalentNodeSelected() const override { return NodeSelected; }
    const rx::Event<>& OnTalentsBranchEnabled() const override { return BranchEnabled; }
    const rx::Event<>& OnLearnAllPressed() const override { return LearnAll; }
    const rx::Event<>& OnResetPressed() const override { return Reset; }
    void SetDefaultDescriptionVisible(bool visible) override { DefaultDescriptionVisible = visible; }
    void SetConditionDescription(const std::string& text, bool visible) override {
        Condition = text;
        ConditionVisible = visible;
    }
    void SetDescription(const std::string& text) override { Description = text; }
    void SetCurrentDetails(const std::string& text, bool) override { CurrentDetails = text; }
    void SetNextDetails(const std::string& text, bool) override { NextDetails = text; }
    void SetName(const std::string& text) override { Name = text; }
    void SetIcon(const std::string& iconName) override { Icon = iconName; }
    void SetPrice(const SubclassSpend& spend) override { Price = spend; }
    void SetPriceVisible(bool visible) override { PriceVisible = visible; }
    void SetLearnButton(bool visible, bool interactable, bool warningOnDisable) override {
        LearnVisible = visible;
        LearnInteractable = interactable;
        LearnWarning = warningOnDisable;
    }
    const rx::Event<>& OnLearnPressed() const override { return Learn; }
    const rx::Event<>& OnLearnWarningPressed() const override { return LearnWarningPress; }
};

// The grade-slot item window's stand-in: what the barrack set, and its two events.
class FakeItemWindow : public engine::MonoBehaviour, public IGradeSlotItemWindow {
public:
    struct Item {
        std::string CreatureId, Id;
        bool IsEquiped = false;
        int SlotId = -1;
    };
    std::vector<Item> Items;
    rx::Event<> Equiped;
    rx::Event<std::string> Created;

    void SetItem(const std::string& creatureId, const std::string& id, bool isEquiped, int slotId) override {
        Items.push_back({creatureId, id, isEquiped, slotId});
    }
    const rx::Event<>& OnEquiped() const override { return Equiped; }
    const rx::Event<std::string>& OnItemCreated() const override { return Created; }
    std::vector<engine::Transform*> RewardTiles() const override {
        std::vector<engine::Transform*> tiles;
        for (int i = 0; i < transform()->childCount(); ++i) tiles.push_back(transform()->GetChild(i));
        return tiles;
    }
};

// The grades tab with one template slot, its stars, buttons, groups and a preview whose
// camera template carries the orbit control.
struct GradesTab {
    CreatureGradesAndEvolutions* Tab = nullptr;
    engine::Text* ProgressText = nullptr;
    engine::GameObject* ProgressGroup = nullptr;
    engine::GameObject* EvolveGroup = nullptr;
    engine::Image* Bar = nullptr;
    engine::RichText* Level = nullptr;
    std::shared_ptr<engine::Sprite> EquipSprite = engine::Sprite::Create("sprite", {8.0f, 8.0f});
    std::shared_ptr<engine::Sprite> CraftSprite = engine::Sprite::Create("sprite", {8.0f, 8.0f});
};

inline CreaturePreview* MakePreview(engine::Transform* parent, float width = 400.0f, float height = 300.0f) {
    GameObject* cameraTemplate = GameObject::Create("RenderCamera");
    cameraTemplate->SetLayer(9);
    auto* camera = cameraTemplate->AddComponent<engine::Camera>();
    cameraTemplate->AddComponent<CameraOrbit>();
    GameObject* picture = GameObject::Create("Preview", parent);
    auto* rect = picture->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({width, height});
    picture->AddComponent<engine::RawImage>();
    // Configured before it wakes, as scene content is.
    picture->SetActive(false);
    auto* preview = picture->AddComponent<CreaturePreview>();
    CreaturePreview::Parts parts;
    parts.Loading = GameObject::Create("Loading", parent);
    parts.PetRenderCameraTemplate = camera;
    GameObject* aura = GameObject::Create("Aura");
    GameObject* place = GameObject::Create("Place", aura->transform());
    aura->AddComponent<PreviewPetPlace>()->Configure(place->transform(), true);
    parts.PetPlaceAura = aura;
    parts.EvolutionLevelupFxTemplate = GameObject::Create("EvolutionFx");
    parts.GradeLevelupFxTemplate = GameObject::Create("GradeFx");
    preview->Configure(parts);
    picture->SetActive(true);
    return preview;
}

inline GradesTab MakeGradesTab(engine::Transform* parent) {
    GradesTab made;
    GameObject* object = GameObject::Create("Grades", parent);
    object->SetActive(false);
    CreatureGradesAndEvolutions::Parts parts;
    parts.Preview = MakePreview(object->transform());
    parts.EvolutionButton = Add<engine::Button>("Evolve", object->transform());
    made.Bar = parts.EvolutionProgressBar = Add<engine::Image>("Bar", object->transform());
    made.ProgressText = parts.EvolutionProgressText = Add<engine::Text>("Progress", object->transform());
    parts.EvolutionIcon = Add<engine::Image>("EvolutionIcon", object->transform());
    made.ProgressGroup = parts.EvolutionProgress = GameObject::Create("ProgressGroup", object->transform());
    made.EvolveGroup = parts.EvolutionAction = GameObject::Create("EvolveGroup", object->transform());
    GameObject* stars = GameObject::Create("Stars", object->transform());
    GameObject::Create("Star", stars->transform());
    parts.EvolutionStarsContainer = stars->transform();
    parts.GradesButton = Add<engine::Button>("GradeUp", object->transform());
    GameObject* slots = GameObject::Create("Slots", object->transform());
    MakeSlot(slots->transform());
    parts.GradesItemsContainer = slots->transform();
    made.Level = parts.Level = Add<engine::RichText>("LevelText", object->transform());
    parts.Name = Add<engine::RichText>("Name", object->transform());
    parts.AvailableStatusEquip = made.EquipSprite;
    parts.AvailableStatusCraft = made.CraftSprite;
    made.Tab = object->AddComponent<CreatureGradesAndEvolutions>();
    made.Tab->Configure(parts);
    object->SetActive(true);
    return made;
}

// The whole barrack window: "Barrack" with its root view, tabs at the paths the deep link
// names, the panels, a one-cell grid, the talents stand-in, the item window template (the
// stand-in unless one is given) and the controller; inactive until Show.
struct Window {
    GameObject* Root = nullptr;
    BarrackPresenter* Presenter = nullptr;
    Barrack* View = nullptr;
    GradesTab Grades;
    FakeTalents* Talents = nullptr;
    engine::Toggle* GradesTabToggle = nullptr;
    engine::Toggle* TalentsTabToggle = nullptr;
    CreatureDescriptionAndCharacteristics* Description = nullptr;
    CreatureSkills* Skills = nullptr;
    engine::Transform* Grid = nullptr;
    engine::Button* Close = nullptr;

    CreatureListItemToggle* Cell(int i) const {
        return Grid->GetChild(i)->GetComponent<CreatureListItemToggle>();
    }
    ListItemWear* Slot(int i) const {
        return Grades.Tab->GradeItemsContainer()->GetChild(i)->GetComponent<ListItemWear>();
    }
    FakeItemWindow* ItemWindow() const {
        return Presenter->ItemsCraftWindow()->GetComponent<FakeItemWindow>();
    }
};

inline Window MakeWindow(GameObject* itemWindowTemplate = nullptr) {
    Window w;
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    w.Root = GameObject::Create("Barrack", canvas->transform());
    w.Root->AddComponent<engine::RectTransform>();
    w.Root->SetActive(false);
    w.Root->AddComponent<VWindowAnimation>()->IsDestroyed = false;
    engine::Transform* root = w.Root->transform();
    GameObject* windowPart = GameObject::Create("Window", root);
    GameObject* tabs = GameObject::Create("Tabs", windowPart->transform());
    auto* tabGroup = tabs->AddComponent<engine::ToggleGroup>();
    w.GradesTabToggle = Add<engine::Toggle>("Grades", tabs->transform());
    w.TalentsTabToggle = Add<engine::Toggle>("Talants", tabs->transform());
    w.GradesTabToggle->SetGroup(tabGroup);
    w.TalentsTabToggle->SetGroup(tabGroup);
    w.GradesTabToggle->SetIsOn(true);

    w.Grades = MakeGradesTab(root);
    GameObject* gridObject = GameObject::Create("Grid", root);
    auto* gridGroup = gridObject->AddComponent<engine::ToggleGroup>();
    MakeCell(gridObject->transform(), gridGroup);
    w.Grid = gridObject->transform();

    w.Description = Add<CreatureDescriptionAndCharacteristics>("Description", root);
    for (int i = 0; i < static_cast<int>(CreatureDescriptionAndCharacteristics::Value::Count); ++i)
        w.Description->SetLabel(static_cast<CreatureDescriptionAndCharacteristics::Value>(i),
                                Add<engine::Text>("Value" + std::to_string(i), w.Description->transform()));
    w.Description->SetTexts(Add<engine::RichText>("Text", w.Description->transform()),
                            Add<engine::RichText>("Name", w.Description->transform()),
                            Add<engine::Image>("Picture", w.Description->transform()));

    w.Skills = Add<CreatureSkills>("Skills", root);
    GameObject* skillsGrid = GameObject::Create("SkillsGrid", w.Skills->transform());
    GameObject* skillTile = GameObject::Create("Skill", skillsGrid->transform());
    auto* counted = skillTile->AddComponent<ListItemCount>();
    counted->SetIconImage(Add<engine::Image>("Icon", skillTile->transform()));
    counted->SetCountText(Add<engine::Text>("Count", skillTile->transform()));
    skillTile->AddComponent<UiElementWithHint>();
    CreatureSkills::Labels labels;
    labels.Health = Add<engine::RichText>("Health", w.Skills->transform());
    labels.Armor = Add<engine::RichText>("Armor", w.Skills->transform());
    labels.PhysicalDamage = Add<engine::RichText>("Physical", w.Skills->transform());
    labels.SpellPower = Add<engine::RichText>("Spell", w.Skills->transform());
    labels.Damage = Add<engine::Text>("Damage", w.Skills->transform());
    w.Skills->Configure(skillsGrid->transform(), labels);

    GameObject* talentsObject = GameObject::Create("Talents", root);
    w.Talents = talentsObject->AddComponent<FakeTalents>();
    w.Talents->ItemSlot = GameObject::Create("ItemSlot", talentsObject->transform())->transform();

    auto* title = Add<VLocalizationText>("Title", root);
    title->SetTextObject(title->gameObject()->AddComponent<engine::Text>());

    w.View = w.Root->AddComponent<Barrack>();
    Barrack::Parts parts;
    parts.Description = w.Description;
    parts.GradesAndEvolutions = w.Grades.Tab;
    parts.CreaturesGrid = w.Grid;
    parts.Skills = w.Skills;
    parts.Talents = talentsObject;
    parts.Title = title;
    parts.TalentNotice = Add<UIWithNotice>("TalentNotice", root);
    parts.GradeNotice = Add<UIWithNotice>("GradeNotice", root);
    parts.TalentTabToggle = w.TalentsTabToggle;
    parts.GradesAndEvolutionTabToggle = w.GradesTabToggle;
    w.View->Configure(parts);

    GameObject* itemWindow = itemWindowTemplate;
    if (!itemWindow) {
        itemWindow = GameObject::Create("ItemWindow");
        itemWindow->AddComponent<engine::RectTransform>();
        itemWindow->AddComponent<VWindowAnimation>()->IsDestroyed = false;
        itemWindow->AddComponent<FakeItemWindow>();
        GameObject::Create("Reward", itemWindow->transform())->AddComponent<engine::RectTransform>();
        itemWindow->SetActive(false);
    }
    GameObject* particle = GameObject::Create("Sparkle");
    particle->AddComponent<engine::RectTransform>();
    particle->SetActive(false);
    w.Close = Add<engine::Button>("Close", root);

    w.Presenter = w.Root->AddComponent<BarrackPresenter>();
    BarrackPresenter::Parts presenterParts;
    presenterParts.ItemsCraftTemplate = itemWindow;
    presenterParts.CloseWindowButton = w.Close;
    presenterParts.ParticleTemplate = particle;
    w.Presenter->Configure(presenterParts);
    return w;
}

}  // namespace barrack_scene
