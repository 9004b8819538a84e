#pragma once

#include <memory>
#include <string>
#include <vector>

#include "creatures/Barrack.h"
#include "creatures/BarrackContent.h"
#include "creatures/BarrackPresenter.h"
#include "creatures/CreatureGradesAndEvolutions.h"
#include "creatures/CreatureListItemToggle.h"
#include "creatures/IBarrackTalents.h"
#include "creatures/IGradeSlotItemWindow.h"
#include "creatures/ListItemWear.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "ui/windows/VWindowAnimation.h"

namespace barrack_scene {

using engine::GameObject;

// The talents tab's views as the barrack sees them: every call is kept.
class FakeTalents : public engine::MonoBehaviour, public IBarrackTalents {
public:
    // The plain setters overwrite their field, so a test reads only the latest value; to show that
    // a value was sent again, change the field first and then trigger the barrack.
    std::vector<std::string> Branches;
    NodesByBranch Nodes;
    std::string PointsText;
    bool LearnAllVisible = false, ResetVisible = false, DefaultDescriptionVisible = false;
    bool TreeVisible = false;
    std::string Condition, Description, CurrentDetails, NextDetails, Name, Icon;
    bool ConditionVisible = false, PriceVisible = false;
    SubclassSpend Price;
    bool LearnVisible = false, LearnInteractable = false, LearnWarning = false;
    // One {branch, x, y} triple per call, oldest first, so repeated highlights and their order can
    // be checked.
    std::vector<std::vector<int>> Highlighted;
    engine::Transform* ItemSlot = nullptr;
    // The accessors return references to these same members, so raising one in a test reaches
    // whatever the barrack subscribed to it.
    rx::Event<int, int, int> NodeSelected;
    rx::Event<> BranchEnabled, LearnAll, Reset, Learn, LearnWarningPress;

    // Replaces branches and nodes together, while SetNodes swaps the nodes alone and leaves the
    // branches from the last call here.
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
    // Answers with whatever the test has put in TreeVisible; no setter of this class changes that
    // flag.
    bool IsTreeVisible() const override { return TreeVisible; }
    const rx::Event<int, int, int>& OnTalentNodeSelected() const override { return NodeSelected; }
    const rx::Event<>& OnTalentsBranchEnabled() const override { return BranchEnabled; }
    const rx::Event<>& OnLearnAllPressed() const override { return LearnAll; }
    const rx::Event<>& OnResetPressed() const override { return Reset; }
    void SetDefaultDescriptionVisible(bool visible) override { DefaultDescriptionVisible = visible; }
    // The text is stored even when visible is false, so a check on Condition alone does not show
    // that the player would see it.
    void SetConditionDescription(const std::string& text, bool visible) override {
        Condition = text;
        ConditionVisible = visible;
    }
    void SetDescription(const std::string& text) override { Description = text; }
    // The flag is dropped here and in SetNextDetails; a case that depends on it needs a new field
    // first.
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
    // Grows by one entry per SetItem call, so Items.back() is the latest binding and the size
    // tells how often the barrack set one.
    std::vector<Item> Items;
    rx::Event<> Equiped;
    rx::Event<std::string> Created;

    void SetItem(const std::string& creatureId, const std::string& id, bool isEquiped, int slotId) override {
        Items.push_back({creatureId, id, isEquiped, slotId});
    }
    const rx::Event<>& OnEquiped() const override { return Equiped; }
    const rx::Event<std::string>& OnItemCreated() const override { return Created; }
    // Collects the direct children in sibling order, afresh on each call. The template made in
    // MakeWindow has one child, "Reward", so a window that gains no others reports a single tile.
    std::vector<engine::Transform*> RewardTiles() const override {
        std::vector<engine::Transform*> tiles;
        for (int i = 0; i < transform()->childCount(); ++i) tiles.push_back(transform()->GetChild(i));
        return tiles;
    }
};

// The grades tab's parts, found where the barrack's content lays them out.
struct GradesTab {
    CreatureGradesAndEvolutions* Tab = nullptr;
    engine::Text* ProgressText = nullptr;
    engine::GameObject* ProgressGroup = nullptr;
    engine::GameObject* EvolveGroup = nullptr;
    engine::Image* Bar = nullptr;
    engine::RichText* Level = nullptr;
    std::shared_ptr<engine::Sprite> EquipSprite;
    std::shared_ptr<engine::Sprite> CraftSprite;

    // Finds the parts by paths relative to the tab's own transform, so renaming or moving one of
    // these nodes in the content means changing the path here as well.
    static GradesTab Of(CreatureGradesAndEvolutions* tab) {
        GradesTab made;
        engine::Transform* at = tab->transform();
        made.Tab = tab;
        made.ProgressGroup = at->Find("Evolution/Progress")->gameObject();
        made.ProgressText = at->Find("Evolution/Progress/Text")->GetComponent<engine::Text>();
        made.Bar = at->Find("Evolution/Progress/Bar")->GetComponent<engine::Image>();
        made.EvolveGroup = at->Find("Evolution/Evolve")->gameObject();
        made.Level = at->Find("Level")->GetComponent<engine::RichText>();
        // Taken from the tab itself because shared pointers compare by identity: another sprite
        // with the same picture would not equal the one a slot shows.
        made.EquipSprite = tab->AvailableStatusEquip();
        made.CraftSprite = tab->AvailableStatusCraft();
        return made;
    }
};

// The views a case reads are the test's stand-ins; the others are the real ones.
struct StandIns {
    // False keeps the real view. MakeWindow({true, false}) replaces the talents tab and leaves the
    // item window real.
    bool Talents = false;
    bool ItemWindow = false;
};

// The barrack window the content builds, under a canvas of its own; inactive until shown.
struct Window {
    GameObject* Root = nullptr;
    BarrackPresenter* Presenter = nullptr;
    Barrack* View = nullptr;
    GradesTab Grades;
    // Null with the real talents tab.
    FakeTalents* Talents = nullptr;
    engine::Toggle* GradesTabToggle = nullptr;
    engine::Toggle* TalentsTabToggle = nullptr;
    CreatureDescriptionAndCharacteristics* Description = nullptr;
    CreatureSkills* Skills = nullptr;
    engine::Transform* Grid = nullptr;
    engine::Button* Close = nullptr;

    // The index is the position among the grid's children, counted from 0.
    CreatureListItemToggle* Cell(int i) const {
        return Grid->GetChild(i)->GetComponent<CreatureListItemToggle>();
    }
    ListItemWear* Slot(int i) const {
        return Grades.Tab->GradeItemsContainer()->GetChild(i)->GetComponent<ListItemWear>();
    }
    // Null with the real item window.
    FakeItemWindow* ItemWindow() const {
        // Looked up on each call from the window the presenter reports, not from the object
        // MakeWindow created.
        return Presenter->ItemsCraftWindow()->GetComponent<FakeItemWindow>();
    }
};

inline Window MakeWindow(StandIns standIns = {}) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    Window w;
    BarrackContent::Overrides overrides;
    if (standIns.Talents) {
        GameObject* talentsObject = GameObject::Create("Talents");
        w.Talents = talentsObject->AddComponent<FakeTalents>();
        // Set before Build, so the slot is already there if the barrack asks for it while it is
        // being put together.
        w.Talents->ItemSlot = GameObject::Create("ItemSlot", talentsObject->transform())->transform();
        overrides.Talents = talentsObject;
    }
    if (standIns.ItemWindow) {
        GameObject* itemWindow = GameObject::Create("ItemWindow");
        itemWindow->AddComponent<engine::RectTransform>();
        itemWindow->AddComponent<VWindowAnimation>()->IsDestroyed = false;
        itemWindow->AddComponent<FakeItemWindow>();
        GameObject::Create("Reward", itemWindow->transform())->AddComponent<engine::RectTransform>();
        // Switched off last, once its components and the reward child are in place, so Build
        // receives an inactive object.
        itemWindow->SetActive(false);
        overrides.ItemsCraftTemplate = itemWindow;
    }
    w.Presenter = BarrackContent::Build(canvas->transform(), overrides);
    w.Root = w.Presenter->gameObject();
    w.View = w.Root->GetComponent<Barrack>();
    w.Grades = GradesTab::Of(w.View->CreatureGradesAndEvolutionsInfo());
    w.GradesTabToggle = w.View->GradesAndEvolutionTabToggle();
    w.TalentsTabToggle = w.View->TalentTabToggle();
    w.Description = w.View->CreatureDescriptionAndCharacteristicsInfo();
    w.Skills = w.View->CreatureSkills();
    w.Grid = w.View->CreaturesGrid();
    w.Close = w.Root->transform()->Find("Window/Close Button")->GetComponent<engine::Button>();
    return w;
}

}  // namespace barrack_scene
