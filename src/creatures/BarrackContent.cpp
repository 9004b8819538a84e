/*
 * Builds the whole barrack window in code: each helper makes one part under a given parent, adds
 * its components and hands their links to a Configure call. Build runs the helpers in order,
 * gathers their results in Barrack::Parts, then adds the Barrack view and the BarrackPresenter to
 * the same root, where the presenter finds the view. Lists are made with a single sample child as
 * template, while the two branch tabs and the talent cells are made in full. Object names are part
 * of the contract, since other code finds some of them by path.
 */
#include "creatures/BarrackContent.h"

#include <array>
#include <memory>
#include <string>

#include "creatures/Barrack.h"
#include "creatures/BarrackPresenter.h"
#include "creatures/BarrackTalentsTab.h"
#include "creatures/BranchTab.h"
#include "creatures/CreatureDescriptionAndCharacteristics.h"
#include "creatures/CreatureGradesAndEvolutions.h"
#include "creatures/CreatureSkills.h"
#include "creatures/CreaturesUi.h"
#include "creatures/ItemsCraftContent.h"
#include "creatures/ItemsCraftPresenter.h"
#include "creatures/ListItemWear.h"
#include "creatures/PriceItem.h"
#include "creatures/TalentDescription.h"
#include "creatures/TalentNode.h"
#include "creatures/TalentsTree.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "ui/hints/UiElementWithHint.h"
#include "ui/items/ListItemCount.h"
#include "ui/widgets/ButtonWarningDisable.h"
#include "ui/widgets/UIWithNotice.h"
#include "ui/windows/SceneUi.h"

namespace {

using engine::GameObject;
using engine::Transform;
using Material = std::shared_ptr<engine::Material>;

// Makes a new 64 by 64 sprite on each call, so two calls with one name do not share an object.
std::shared_ptr<engine::Sprite> Sprite(const std::string& name) {
    return engine::Sprite::Create(name, {64.0f, 64.0f});
}

// A badge with the mark it shows.
UIWithNotice* Badge(Transform* parent) {
    return SceneUi::MakeNoticeBadge(SceneUi::Ui("Notice", parent));
}

// Returns the toggle and hands the tab's badge back through the last argument, so one call fills
// two fields of Barrack::Parts.
engine::Toggle* MakeTab(const char* name, Transform* tabs, engine::ToggleGroup* group, UIWithNotice** badge) {
    GameObject* object = SceneUi::Ui(name, tabs);
    object->AddComponent<engine::Image>();
    auto* toggle = object->AddComponent<engine::Toggle>();
    // Sharing one group is what makes turning on one tab turn off the other.
    toggle->SetGroup(group);
    *badge = Badge(object->transform());
    return toggle;
}

// The tab's own part is shown while its toggle is on.
void ShowWhileOn(engine::Toggle* toggle, GameObject* part) {
    // Applies the toggle's present state at once, because the listener below hears later changes
    // only. The toggle must therefore have its starting state before this is called.
    part->SetActive(toggle->isOn());
    // The listener keeps a Ref rather than the plain pointer, so a toggle that outlives its part
    // finds null instead of a destroyed object.
    const engine::Ref<GameObject> shown(part);
    toggle->onValueChanged().AddPersistentListener([shown](bool on) {
        if (shown) shown->SetActive(on);
    });
}

// Makes the one slot that serves as template for a creature's grade slots. Its links are collected
// first and handed over together once the tile, overlays and button exist.
void MakeGradeSlot(Transform* slots, const Material& grayscale) {
    GameObject* object = SceneUi::Ui("Slot", slots);
    ListItemWear::Parts parts;
    parts.Tile = SceneUi::IconTile(object);
    parts.AvailableStatus = SceneUi::UiWith<engine::Image>("Status", object->transform());
    parts.Dark = SceneUi::UiWith<engine::Image>("Dark", object->transform());
    parts.Notice = SceneUi::Ui("Notice", object->transform());
    // The material is the window's shared one, used by the talent cells too, so a change to it
    // shows in both places.
    parts.GrayscaleMaterial = grayscale;
    parts.Button = object->AddComponent<engine::Button>();
    object->AddComponent<ListItemWear>()->Configure(parts);
}

// Builds the skills panel: a grid holding one sample skill tile, and beside it the labels for the
// five figures that the presenter fills from the creature's record.
CreatureSkills* MakeSkills(Transform* parent) {
    auto* skills = SceneUi::UiWith<CreatureSkills>("Skills", parent);
    Transform* panel = skills->transform();
    Transform* grid = SceneUi::Ui("SkillsGrid", panel)->transform();
    GameObject* tile = SceneUi::Ui("Skill", grid);
    auto* counted = tile->AddComponent<ListItemCount>();
    counted->SetIconImage(SceneUi::UiWith<engine::Image>("Icon", tile->transform()));
    counted->SetCountText(SceneUi::UiWith<engine::Text>("Count", tile->transform()));
    // The presenter looks for this component on the tile when it sets a skill's hint; a tile
    // without it would show the skill but get no hint text.
    tile->AddComponent<UiElementWithHint>();
    CreatureSkills::Labels labels;
    labels.Health = SceneUi::UiWith<engine::RichText>("Health", panel);
    labels.Armor = SceneUi::UiWith<engine::RichText>("Armor", panel);
    labels.PhysicalDamage = SceneUi::UiWith<engine::RichText>("Physical", panel);
    labels.SpellPower = SceneUi::UiWith<engine::RichText>("Spell", panel);
    labels.Damage = SceneUi::UiWith<engine::Text>("Damage", panel);
    skills->Configure(grid, labels);
    return skills;
}

// Makes one text label per characteristic and registers it under its enum value, then adds the
// description, name and picture.
CreatureDescriptionAndCharacteristics* MakeCharacteristics(Transform* parent) {
    using Value = CreatureDescriptionAndCharacteristics::Value;
    // Object names in the order of the Value enum: entry i names the label registered for value i,
    // so entry 0 gives the object "Health".
    static const char* const names[] = {"Health",       "Armor",   "Physical Damage", "Spell Power",
                                        "Intelligence", "Agility", "Strength",        "Magic Resistance",
                                        "Air",          "Earth",   "Lighting",        "Water",
                                        "Fire",         "Dark",    "Light",           "Regeneration",
                                        "Lifesteal"};
    // Stops the build when a value is added without a name, which would make the loop read past
    // the array. It compares counts, 17 names now, and cannot notice a wrong order.
    static_assert(std::size(names) == static_cast<std::size_t>(Value::Count));
    auto* panel = SceneUi::UiWith<CreatureDescriptionAndCharacteristics>("Characteristics", parent);
    Transform* lines = SceneUi::Ui("Lines", panel->transform())->transform();
    for (int i = 0; i < static_cast<int>(Value::Count); ++i)
        panel->SetLabel(static_cast<Value>(i), SceneUi::UiWith<engine::Text>(names[i], lines));
    panel->SetTexts(SceneUi::UiWith<engine::RichText>("Description", panel->transform()),
                    SceneUi::UiWith<engine::RichText>("Name", panel->transform()),
                    SceneUi::UiWith<engine::Image>("Picture", panel->transform()));
    return panel;
}

// Builds the grades tab from the top down, preview, evolution block, slots and grade button, and
// adds the controlling component last, when the links it takes are complete.
CreatureGradesAndEvolutions* MakeGradesTab(Transform* parent, const Material& grayscale) {
    GameObject* object = SceneUi::Ui("Grades", parent);
    Transform* tab = object->transform();
    CreatureGradesAndEvolutions::Parts parts;
    parts.Preview = CreaturesUi::Preview(tab);
    parts.Name = SceneUi::UiWith<engine::RichText>("Name", tab);
    parts.Level = SceneUi::UiWith<engine::RichText>("Level", tab);
    Transform* evolution = SceneUi::Ui("Evolution", tab)->transform();
    parts.EvolutionIcon = SceneUi::UiWith<engine::Image>("Icon", evolution);
    Transform* stars = SceneUi::Ui("Stars", evolution)->transform();
    // One star is enough here: the container, not the star, goes into the parts, and this child is
    // the sample for the evolution stars.
    SceneUi::UiWith<engine::Image>("Star", stars);
    parts.EvolutionStarsContainer = stars;
    parts.EvolutionProgress = SceneUi::Ui("Progress", evolution);
    parts.EvolutionProgressBar = SceneUi::UiWith<engine::Image>("Bar", parts.EvolutionProgress->transform());
    parts.EvolutionProgressText = SceneUi::UiWith<engine::Text>("Text", parts.EvolutionProgress->transform());
    // The button sits inside its own object, so the action can be shown or hidden as a whole,
    // apart from the progress block next to it.
    parts.EvolutionAction = SceneUi::Ui("Evolve", evolution);
    parts.EvolutionButton = SceneUi::MakeButton("Evolve Button", parts.EvolutionAction->transform());
    Transform* slots = SceneUi::Ui("Slots", tab)->transform();
    MakeGradeSlot(slots, grayscale);
    parts.GradesItemsContainer = slots;
    parts.GradesButton = SceneUi::MakeButton("Grade Button", tab);
    parts.AvailableStatusEquip = Sprite("status_equip");
    parts.AvailableStatusCraft = Sprite("status_craft");
    auto* grades = object->AddComponent<CreatureGradesAndEvolutions>();
    grades->Configure(parts);
    return grades;
}

// The index counts from zero and the object's name from one: index 0 makes "Branch (1)" and index
// 1 makes "Branch (2)".
void MakeBranchTab(int index, Transform* branches, engine::ToggleGroup* group) {
    GameObject* object = SceneUi::Ui("Branch (" + std::to_string(index + 1) + ")", branches);
    object->AddComponent<engine::Image>();
    auto* toggle = object->AddComponent<engine::Toggle>();
    toggle->SetGroup(group);
    object->AddComponent<BranchTab>()->Configure(
        toggle, SceneUi::UiWith<engine::Text>("Active", object->transform()),
        SceneUi::UiWith<engine::Text>("Inactive", object->transform()));
}

// A cell of a branch grid: its tile, selection, dark overlay, the slot a learned talent's
// sparkle takes and the four demand arrows with their own sprites.
void MakeTalentCell(int index, Transform* grid, engine::ToggleGroup* group, const Material& grayscale) {
    // The array size is tied to ARROW_COUNT, and its order decides which arrow lands at which
    // index of the array given to TalentNode. Each name serves as both object name and sprite
    // name.
    static const char* const arrowNames[TalentNode::ARROW_COUNT] = {"Left Arrow", "Right Arrow",
                                                                    "Bottom Arrow", "Bottom Double Arrow"};
    // Named from one, so with 4 columns and 6 rows the cells run from "00 (1)" to "00 (24)".
    GameObject* object = SceneUi::Ui("00 (" + std::to_string(index + 1) + ")", grid);
    auto* toggle = object->AddComponent<engine::Toggle>();
    toggle->SetGroup(group);
    auto* canvasGroup = object->AddComponent<engine::CanvasGroup>();
    ListItem* tile = SceneUi::IconTile(object);
    GameObject* dark = SceneUi::Ui("Dark", object->transform());
    // This object is not passed to Configure, so code that needs it has to find it under the cell;
    // renaming it would break such a search.
    SceneUi::Ui("ItemSlot", object->transform());
    std::array<engine::Image*, TalentNode::ARROW_COUNT> arrows{};
    for (int a = 0; a < TalentNode::ARROW_COUNT; ++a) {
        arrows[a] = SceneUi::UiWith<engine::Image>(arrowNames[a], object->transform());
        arrows[a]->SetSprite(Sprite(arrowNames[a]));
    }
    object->AddComponent<TalentNode>()->Configure(tile, toggle, canvasGroup, dark, grayscale, arrows);
}

// Builds the tree in two halves: the branch tabs with their toggle group, and the node grid with a
// second group of its own, so choosing a node leaves the branch choice alone.
TalentsTree* MakeTalentsTree(Transform* parent, const Material& grayscale) {
    GameObject* object = SceneUi::Ui("Talents", parent);
    Transform* tree = object->transform();
    GameObject* branches = SceneUi::Ui("Branches", tree);
    auto* branchGroup = branches->AddComponent<engine::ToggleGroup>();
    for (int i = 0; i < 2; ++i) MakeBranchTab(i, branches->transform(), branchGroup);
    // The container is what the tree receives, while "00" inside it is the one grid made here,
    // complete with its cells.
    Transform* grids = SceneUi::Ui("TalentsGrid", tree)->transform();
    GameObject* grid = SceneUi::Ui("00", grids);
    auto* layout = grid->AddComponent<engine::GridLayoutGroup>();
    // With the column count fixed, cells fill row by row, so the child at index 5 stands in the
    // second column of the second row when there are 4 columns.
    layout->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    layout->SetConstraintCount(BarrackContent::TALENT_COLUMNS);
    // One node selected at a time; a tap on the selected one clears the selection.
    auto* cellGroup = grid->AddComponent<engine::ToggleGroup>();
    cellGroup->SetAllowSwitchOff(true);
    // 4 columns by 6 rows give 24 cells, created in the order the layout places them.
    for (int c = 0; c < BarrackContent::TALENT_COLUMNS * BarrackContent::TALENT_ROWS; ++c)
        MakeTalentCell(c, grid->transform(), cellGroup, grayscale);
    auto* points = SceneUi::UiWith<engine::Text>("Points", tree);
    engine::Button* learnAll = SceneUi::MakeButton("Learn All Button", tree);
    engine::Button* reset = SceneUi::MakeButton("Reset Button", tree);
    // Added after the tabs and cells, so that the tree is configured with a filled grid.
    auto* talents = object->AddComponent<TalentsTree>();
    talents->Configure(branches->transform(), grids, points, learnAll, reset,
                       {Sprite("arrow_on"), Sprite("arrow_small_on"), Sprite("border_none"),
                        Sprite("border_during"), Sprite("border_complete")});
    return talents;
}

// The detail text inside its own block, which the description shows and hides.
engine::Text* InBlock(const std::string& name, Transform* parent) {
    return SceneUi::UiWith<engine::Text>(name, SceneUi::Ui(name + " Block", parent)->transform());
}

// Builds both states of the right side as separate objects: the default text for when no talent is
// chosen, and the container with the details of a chosen one.
TalentDescription* MakeTalentDescription(Transform* parent) {
    GameObject* object = SceneUi::Ui("Right", parent);
    TalentDescription::Parts parts;
    parts.defaultDescription = SceneUi::Ui("Default", object->transform());
    // This text is not linked anywhere: it appears and disappears with its parent, which is.
    SceneUi::UiWith<engine::Text>("Text", parts.defaultDescription->transform());
    parts.talentDescriptionContainer = SceneUi::Ui("Talent", object->transform());
    Transform* talent = parts.talentDescriptionContainer->transform();
    parts.icon = SceneUi::IconTile(SceneUi::Ui("Icon", talent));
    parts.name = SceneUi::UiWith<engine::RichText>("Name", talent);
    parts.description = SceneUi::UiWith<engine::Text>("Description", talent);
    parts.descriptionCurrent = InBlock("Current", talent);
    parts.descriptionNext = InBlock("Next", talent);
    parts.condition = SceneUi::UiWith<engine::Text>("Condition", talent);
    Transform* priceBlock = SceneUi::Ui("Price Block", talent)->transform();
    parts.priceGrid = SceneUi::Ui("Price Grid", priceBlock)->transform();
    // The single sample price entry; the grid that holds it is what the description is given.
    GameObject* chip = SceneUi::Ui("Price", parts.priceGrid);
    chip->AddComponent<PriceItem>()->Configure(SceneUi::UiWith<engine::Text>("Count", chip->transform()),
                                               chip->AddComponent<engine::Image>());
    GameObject* learn = SceneUi::Ui("Learn Button", talent);
    learn->AddComponent<engine::Image>();
    parts.learnButton = learn->AddComponent<ButtonWarningDisable>();
    auto* description = object->AddComponent<TalentDescription>();
    description->Configure(parts);
    return description;
}

// Joins the tree and the description under one object and adds BarrackTalentsTab there. The
// returned object is what Barrack later searches for the IBarrackTalents interface, so the
// component has to sit on it and not on a child.
GameObject* MakeTalentsTab(Transform* parent, const Material& grayscale) {
    GameObject* object = SceneUi::Ui("Talents", parent);
    // Two nested objects without components of their own, present for the path
    // "Left/Background/Talents".
    Transform* left =
        SceneUi::Ui("Background", SceneUi::Ui("Left", object->transform())->transform())->transform();
    TalentsTree* tree = MakeTalentsTree(left, grayscale);
    TalentDescription* description = MakeTalentDescription(object->transform());
    object->AddComponent<BarrackTalentsTab>()->Configure(tree, description);
    return object;
}

}  // namespace

BarrackPresenter* BarrackContent::Build(Transform* parent) {
    // Empty overrides mean that the built-in talents tab and item window are made.
    return Build(parent, Overrides());
}

BarrackPresenter* BarrackContent::Build(Transform* parent, const Overrides& overrides) {
    // Root carries the controlling components, Content receives the visible parts, and Templates
    // holds objects that serve for copying.
    const SceneUi::Window made = SceneUi::ReusedWindow("Barrack", parent, true);
    GameObject* root = made.Root;
    Transform* window = made.Content;
    // Created once per window and passed down, so the grade slot and the talent cells share it.
    const Material grayscale = std::make_shared<engine::Material>(nullptr);

    auto* title = SceneUi::UiWith<VLocalizationText>("Title", window);
    title->SetTextObject(title->gameObject()->AddComponent<engine::Text>());

    Barrack::Parts parts;
    parts.Title = title;
    GameObject* tabs = SceneUi::Ui("Tabs", window);
    auto* tabGroup = tabs->AddComponent<engine::ToggleGroup>();
    parts.GradesAndEvolutionTabToggle = MakeTab("Grades", tabs->transform(), tabGroup, &parts.GradeNotice);
    parts.TalentTabToggle = MakeTab("Talants", tabs->transform(), tabGroup, &parts.TalentNotice);
    // Has to come before the ShowWhileOn calls below, which read this state: the grades tab then
    // starts shown and the talents tab hidden.
    parts.GradesAndEvolutionTabToggle->SetIsOnWithoutNotify(true);

    auto* list = SceneUi::UiWith<engine::ScrollRect>("Creatures", window);
    GameObject* grid = SceneUi::Ui("Grid", list->transform());
    list->SetContent(grid->GetComponent<engine::RectTransform>());
    auto* gridGroup = grid->AddComponent<engine::ToggleGroup>();
    // The sample list cell joins the grid's toggle group and gets its badge here, so cells copied
    // from it bring both along.
    CreatureListItemToggle* cell = CreaturesUi::CreatureCell(grid->transform());
    cell->GetComponent<engine::Toggle>()->SetGroup(gridGroup);
    cell->SetNotice(Badge(cell->transform()));
    parts.CreaturesGrid = grid->transform();

    Transform* panels = SceneUi::Ui("Background", SceneUi::Ui("Window", window)->transform())->transform();
    parts.GradesAndEvolutions = MakeGradesTab(panels, grayscale);
    // Skills and characteristics are children of the grades tab, so they are hidden together with
    // it when the talents tab is on.
    parts.Skills = MakeSkills(parts.GradesAndEvolutions->transform());
    parts.Description = MakeCharacteristics(parts.GradesAndEvolutions->transform());
    if (overrides.Talents) {
        parts.Talents = overrides.Talents;
        // A supplied talents object is moved under the same panel as the built one would be, so
        // the tab switching below treats both alike.
        parts.Talents->transform()->SetParent(panels, false);
    } else {
        parts.Talents = MakeTalentsTab(panels, grayscale);
    }
    ShowWhileOn(parts.GradesAndEvolutionTabToggle, parts.GradesAndEvolutions->gameObject());
    ShowWhileOn(parts.TalentTabToggle, parts.Talents);
    // The view goes on the root because the presenter looks for it on its own object.
    auto* view = root->AddComponent<Barrack>();
    view->Configure(parts);

    BarrackPresenter::Parts presenterParts;
    presenterParts.ParticleTemplate = SceneUi::Ui("Sparkle", made.Templates);
    // The item window is built only when no template is supplied; a supplied one is not moved.
    presenterParts.ItemsCraftTemplate = overrides.ItemsCraftTemplate
                                            ? overrides.ItemsCraftTemplate
                                            : ItemsCraftContent::Build(made.Templates)->gameObject();
    presenterParts.CloseWindowButton = SceneUi::MakeButton("Close Button", window);
    engine::Button* help = SceneUi::MakeButton("Help Button", window);

    auto* presenter = root->AddComponent<BarrackPresenter>();
    // Awake reads the item window template and the close button, so both must be set before it
    // runs.
    presenter->Configure(presenterParts);
    // The click listener holds a Ref, so a click after the presenter is destroyed does nothing.
    const engine::Ref<BarrackPresenter> helped(presenter);
    help->onClick().AddPersistentListener([helped] {
        if (helped) helped->OnClickTuttorial();
    });
    return presenter;
}
