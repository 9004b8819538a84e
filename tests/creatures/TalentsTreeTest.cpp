/*
 * Drives the talents tree through a hand-built object hierarchy and checks what the player would
 * see: borders, icons, overlays, arrows, tabs and the description panel. SetUp builds the tabs and
 * one grid, configures the tree with them, then sorts the fixture's nodes by branch; nothing is
 * shown until a test calls Fill. Choices come back through the tree's events into a list of
 * branch, x and y, and icon requests go into a map instead of loading anything. The last test puts
 * the barracks tab on top of the same tree and checks that it passes data down and events up.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/text/LocalizationService.h"
#include "creatures/BarrackTalentsTab.h"
#include "creatures/BranchTab.h"
#include "creatures/PriceItem.h"
#include "creatures/TalentDescription.h"
#include "creatures/TalentNode.h"
#include "creatures/TalentsTree.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "net/api/RecordJson.h"
#include "net/api/SubclassTranslation.h"
#include "support/RecordFixture.h"
#include "support/TestHost.h"
#include "ui/hooks/InterfaceIcons.h"
#include "ui/widgets/ButtonWarningDisable.h"

namespace {

using engine::GameObject;
using engine::Image;
using engine::Sprite;

constexpr int COLUMNS = 4;
// Three full rows of COLUMNS. A node at x, y belongs in cell x + y * COLUMNS, so x 1, y 2 is cell
// 9.
constexpr int CELLS = 12;

// The tests tell sprites apart by name alone, so the size is a bare 1 by 1.
std::shared_ptr<Sprite> MakeSprite(const std::string& name) {
    return Sprite::Create(name, {1, 1});
}

// The talents tab as its content builds it: two branch tabs in a toggle group, one branch
// grid of four columns and three rows, each cell with its icon tile, dark overlay and four
// arrows carrying their own sprite.
class TalentsTreeTest : public engine::testing::EngineTest {
protected:
    // The order matters: the tab and cell helpers use the parents made just before them, and the
    // tree is configured only once its tabs, grid and points label exist. Only one grid is built
    // here although the fixture has two branches; the tree adds the second when it is filled.
    void SetUp() override {
        EngineTest::SetUp();
        // Records the requested name for each image, so a test can check which icon was asked for
        // without any asset.
        InterfaceIcons::SetLoader([this](Image* image, const std::string& name) { icons[image] = name; });
        SubclassTranslation translation;
        translation.Key = "ru";
        translation.LanguageValues = {{"branch_frost", "Мороз ёлки"}, {"branch_wind", "wind"}};
        LocalizationService::Instance().SetTranslation(translation);

        GameObject* root = GameObject::Create("Talents");
        branches = GameObject::Create("Branches", root->transform());
        branches->AddComponent<engine::ToggleGroup>();
        for (int i = 0; i < 2; ++i) MakeTab(i);
        grids = GameObject::Create("Grids", root->transform());
        GameObject* grid = GameObject::Create("Grid", grids->transform());
        auto* layout = grid->AddComponent<engine::GridLayoutGroup>();
        layout->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
        layout->SetConstraintCount(COLUMNS);
        for (int c = 0; c < CELLS; ++c) MakeCell(*grid, c);
        points = GameObject::Create("Points", root->transform())->AddComponent<engine::Text>();
        tree = root->AddComponent<TalentsTree>();
        tree->Configure(branches->transform(), grids->transform(), points, nullptr, nullptr, sprites);
        // The handles are kept in members so that TearDown can end both subscriptions, whose
        // callbacks write into this fixture.
        selections = tree->OnTalentNodeSelected().Add(
            [this](int b, int x, int y) { selected.emplace_back(b, x, y); });
        enabled = tree->OnTalentsBranchEnabled().Add([this] { ++branchEnabled; });

        const auto fixture = LoadRecordFixture("talents.json");
        for (const auto& name : fixture.at("talents_branch").as_array())
            branchKeys.emplace_back(name.as_string());
        // One list per branch key, sized before the loop because each node is stored by its own
        // branch number. That number has to be below the count of keys.
        nodes.resize(branchKeys.size());
        for (const auto& value : fixture.at("node_data").as_array()) {
            auto node = RecordJson::FromJson<SubclassNodeData>(value);
            nodes[static_cast<std::size_t>(node.BranchPosition.Branch)].push_back(node);
        }
    }
    // The subscriptions end before the base class tears down, so no late event reaches the
    // fixture's lists.
    void TearDown() override {
        selections.Dispose();
        enabled.Dispose();
        EngineTest::TearDown();
    }

    // Needs the toggle group on the branches object, since joining it is what makes switching one
    // tab on switch the other off. The labels are named because the tests look them up by name.
    void MakeTab(int i) {
        GameObject* object = GameObject::Create("Tab" + std::to_string(i), branches->transform());
        auto* toggle = object->AddComponent<engine::Toggle>();
        toggle->SetGroup(branches->GetComponent<engine::ToggleGroup>());
        auto* active = GameObject::Create("Active", object->transform())->AddComponent<engine::Text>();
        auto* inactive = GameObject::Create("Inactive", object->transform())->AddComponent<engine::Text>();
        object->AddComponent<BranchTab>()->Configure(toggle, active, inactive);
    }
    // Builds one cell with the parts a TalentNode is configured with. Each arrow gets a sprite of
    // its own first, so a test can tell an arrow that was restored from one that still carries the
    // completed look.
    void MakeCell(GameObject& grid, int c) {
        GameObject* object = GameObject::Create("Cell" + std::to_string(c), grid.transform());
        auto* toggle = object->AddComponent<engine::Toggle>();
        auto* group = object->AddComponent<engine::CanvasGroup>();
        auto* tile = object->AddComponent<ListItem>();
        tile->SetIconImage(GameObject::Create("Icon", object->transform())->AddComponent<Image>());
        tile->SetBorderImage(GameObject::Create("Border", object->transform())->AddComponent<Image>());
        GameObject* dark = GameObject::Create("Dark", object->transform());
        std::array<Image*, TalentNode::ARROW_COUNT> arrows{};
        for (int a = 0; a < TalentNode::ARROW_COUNT; ++a) {
            arrows[a] = GameObject::Create("Arrow" + std::to_string(a), object->transform())->AddComponent<Image>();
            arrows[a]->SetSprite(ownArrows[a]);
        }
        object->AddComponent<TalentNode>()->Configure(tile, toggle, group, dark, grayscale, arrows);
    }

    // Grids are found by child position, so the index is the place of the branch in the last fill.
    engine::Transform* Grid(int branch) const { return grids->transform()->GetChild(branch); }
    // Takes the flat cell index, not a column and row. For a branch past the first, call Fill
    // before this, because its grid doesn't exist until then.
    TalentNode* Cell(int branch, int index) const {
        return Grid(branch)->GetChild(index)->GetComponent<TalentNode>();
    }
    BranchTab* Tab(int i) const { return branches->transform()->GetChild(i)->GetComponent<BranchTab>(); }
    // Reads each arrow's own active flag, so the result doesn't depend on whether the cell or its
    // grid is visible.
    std::set<int> ShownArrows(TalentNode& cell) const {
        std::set<int> shown;
        for (int a = 0; a < TalentNode::ARROW_COUNT; ++a)
            if (cell.Arrow(a)->gameObject()->activeSelf()) shown.insert(a);
        return shown;
    }
    // Can be called again after a test changes nodes; the tree then reuses the cells it has.
    void Fill() { tree->SetBranchesAndNodes(branchKeys, nodes); }

    TalentsTree::Sprites sprites{MakeSprite("arrow_on"), MakeSprite("arrow_small_on"), MakeSprite("border_none"),
                                 MakeSprite("border_during"), MakeSprite("border_complete")};
    std::array<std::shared_ptr<Sprite>, 4> ownArrows{MakeSprite("own0"), MakeSprite("own1"), MakeSprite("own2"),
                                                     MakeSprite("own3")};
    // Shared by all the cells and compared by pointer, so a test can check that a locked icon
    // carries this very material.
    std::shared_ptr<engine::Material> grayscale = std::make_shared<engine::Material>(nullptr);
    // Holds the last name requested for each image. Looking up an image that was never loaded
    // gives an empty name, which fails the comparison instead of throwing.
    std::map<Image*, std::string> icons;
    GameObject* branches = nullptr;
    GameObject* grids = nullptr;
    engine::Text* points = nullptr;
    TalentsTree* tree = nullptr;
    std::vector<std::string> branchKeys;
    std::vector<std::vector<SubclassNodeData>> nodes;
    // Branch, x and y of every selection event in order. A cleared selection arrives as
    // NO_SELECTION, 0, 0.
    std::vector<std::tuple<int, int, int>> selected;
    int branchEnabled = 0;
    rx::Disposable selections;
    rx::Disposable enabled;
};

// Border and icon colour follow the progress, while overlay, grayscale and arrow colour follow
// whether the node is locked. The two are independent: t_partly_locked keeps a white icon under
// the overlay, and t_new is gray without one.
TEST_F(TalentsTreeTest, EachNodeShowsItsStateAndItsDemandArrowsInTheCellOfItsPosition) {
    Fill();
    struct Case {
        const char* id;
        int cell;
        std::string border;
        bool white;
        bool dark;
        std::set<int> arrows;
        // Checked only for the arrows that are shown, so it has no effect in a case with an empty
        // set.
        bool whiteArrows;
        std::array<std::string, 4> arrowSprites;
    };
    const std::array<std::string, 4> own{"own0", "own1", "own2", "own3"};
    // A completed node swaps all four arrow sprites, and the one at index 2 takes the small
    // variant.
    const std::array<std::string, 4> enabledSprites{"arrow_on", "arrow_on", "arrow_small_on", "arrow_on"};
    const std::vector<Case> cases = {
        // Completed: no grayscale nor overlay although it cannot be upgraded.
        {"t_done", 0, "border_complete", true, false, {TalentNode::BOTTOM_ARROW}, true, enabledSprites},
        {"t_partly", 1, "border_during", true, false, {TalentNode::LEFT_ARROW, TalentNode::RIGHT_ARROW}, true, own},
        // x 2, y 1 in four columns: cell 6.
        {"t_partly_locked", 6, "border_during", true, true, {TalentNode::BOTTOM_DOUBLE_ARROW}, false, own},
        // Three rows below and the same row show no arrow.
        {"t_new", 3, "border_none", false, false, {}, true, own},
        // Two demands on the same arrow show it once.
        {"t_new_locked", 8, "border_none", false, true, {TalentNode::RIGHT_ARROW}, false, own},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        TalentNode* cell = Cell(0, c.cell);
        ListItem* tile = cell->GetListItem();
        EXPECT_EQ(icons[tile->IconImage()], std::string("tree/") + c.id);
        EXPECT_EQ(cell->GetComponent<engine::CanvasGroup>()->alpha(), 1.0f);
        EXPECT_TRUE(cell->GetComponent<engine::CanvasGroup>()->blocksRaycasts());
        // Stops the test here if no border was set, because the next line reads through the
        // pointer.
        ASSERT_NE(tile->BorderImage()->sprite(), nullptr);
        EXPECT_EQ(tile->BorderImage()->sprite()->name(), c.border);
        EXPECT_EQ(tile->IconImage()->color(), c.white ? engine::Color::white : engine::Color::gray);
        EXPECT_EQ(tile->IconImage()->material(), c.dark ? grayscale : nullptr);
        EXPECT_EQ(cell->transform()->Find("Dark")->gameObject()->activeSelf(), c.dark);
        EXPECT_EQ(ShownArrows(*cell), c.arrows);
        for (int a : c.arrows)
            EXPECT_EQ(cell->Arrow(a)->color(), c.whiteArrows ? engine::Color::white : engine::Color::gray);
        // Covers hidden arrows too, as the sprite is expected to change whether or not the arrow
        // is shown.
        for (int a = 0; a < 4; ++a) EXPECT_EQ(cell->Arrow(a)->sprite()->name(), c.arrowSprites[a]) << a;
    }
    // The cells without a node keep their places, hidden and without taps.
    ASSERT_EQ(Grid(0)->childCount(), CELLS);
    // These are the 12 cells less the 5 placed above. Zero alpha hides a cell but keeps its object
    // active, so the grid layout doesn't close the gap and the nodes stay in their columns.
    for (int c : {2, 4, 5, 7, 9, 10, 11}) {
        auto* group = Cell(0, c)->GetComponent<engine::CanvasGroup>();
        EXPECT_EQ(group->alpha(), 0.0f) << c;
        EXPECT_FALSE(group->interactable()) << c;
        EXPECT_FALSE(group->blocksRaycasts()) << c;
    }
    // Column 7 doesn't exist in a grid of four. As a plain index 7 + 0 * 4 would hit a real cell,
    // so the column has to be checked by itself; cell 7 is among the hidden ones above.
    EXPECT_TRUE(HasLog("Node t_outside at 7,0 is outside its grid"));
}

// A second fill must undo everything the completed state left in cell 0, including the arrow
// sprites, and must not subscribe to the toggle again.
TEST_F(TalentsTreeTest, AReusedCellTakesTheNewStateAndKeepsOneListener) {
    Fill();
    // The completed node's cell now holds a node not learned yet.
    nodes[0][0].Level = 0;
    // With level 0 and an open upgrade, the node moves from the completed look to the one not
    // learned yet.
    nodes[0][0].Upgradeable = true;
    Fill();
    TalentNode* cell = Cell(0, 0);
    EXPECT_EQ(cell->GetListItem()->BorderImage()->sprite()->name(), "border_none");
    for (int a = 0; a < 4; ++a) EXPECT_EQ(cell->Arrow(a)->sprite()->name(), "own" + std::to_string(a));

    // Drops whatever the two fills reported. The exact comparison below then fails if the toggle
    // has two listeners, since the choice would be listed twice.
    selected.clear();
    cell->Toggle()->SetIsOn(true);
    EXPECT_EQ(selected, (std::vector<std::tuple<int, int, int>>{{0, 0, 0}}));
    EXPECT_EQ(tree->SelectedTalentToggle(), cell->Toggle());
    selected.clear();
    // Switching the selected cell off reports that nothing is selected; the zeros are fillers, not
    // a position.
    cell->Toggle()->SetIsOn(false);
    EXPECT_EQ(selected, (std::vector<std::tuple<int, int, int>>{{TalentsTree::NO_SELECTION, 0, 0}}));
}

// Follows one switch from tab 0 to tab 1 and then a new fill. The toggle group turns the old tab
// off, which hides its grid and clears the selection made there.
TEST_F(TalentsTreeTest, SwitchingTabsHidesTheGridClearsItsSelectionAndShowsTheOther) {
    Fill();
    ASSERT_EQ(grids->transform()->childCount(), 2);
    EXPECT_TRUE(Grid(0)->gameObject()->activeSelf());
    EXPECT_FALSE(Grid(1)->gameObject()->activeSelf());
    EXPECT_EQ(branchEnabled, 1) << "tab 0 is on at once";
    // The second grid is a copy of the first with its own node placed.
    EXPECT_EQ(icons[Cell(1, 1 + 2 * COLUMNS)->GetListItem()->IconImage()], "tree/t_wind");
    EXPECT_TRUE(ShownArrows(*Cell(1, 1 + 2 * COLUMNS)).empty());
    // Names: the translation upper-cased, Cyrillic too, in both labels.
    EXPECT_EQ(Tab(0)->transform()->Find("Active")->GetComponent<engine::Text>()->text(), "МОРОЗ ЁЛКИ");
    EXPECT_EQ(Tab(1)->transform()->Find("Inactive")->GetComponent<engine::Text>()->text(), "WIND");
    EXPECT_FALSE(Tab(1)->transform()->Find("Active")->gameObject()->activeSelf());

    // x 2, y 1 is cell 2 + 1 * 4 = 6, the one whose toggle is checked after the switch.
    tree->HighlightTalentNode(0, 2, 1);
    EXPECT_EQ(selected.back(), std::make_tuple(0, 2, 1));
    const std::size_t before = selected.size();
    // The toggle is already on, so asking again changes nothing and no second event is sent.
    tree->HighlightTalentNode(0, 2, 1);
    EXPECT_EQ(selected.size(), before) << "already selected";

    selected.clear();
    Tab(1)->Toggle()->SetIsOn(true);
    EXPECT_FALSE(Grid(0)->gameObject()->activeSelf());
    EXPECT_TRUE(Grid(1)->gameObject()->activeSelf());
    EXPECT_FALSE(Cell(0, 6)->Toggle()->isOn());
    ASSERT_FALSE(selected.empty());
    // Only the last event is compared: whatever the switch reports on the way, it must end with no
    // selection.
    EXPECT_EQ(selected.back(), std::make_tuple(TalentsTree::NO_SELECTION, 0, 0));
    // Counts the first tab at fill time and this one, so one event for each branch shown.
    EXPECT_EQ(branchEnabled, 2);
    EXPECT_TRUE(Tab(1)->transform()->Find("Active")->gameObject()->activeSelf());
    EXPECT_FALSE(Tab(0)->transform()->Find("Active")->gameObject()->activeSelf());

    // A fill starts on the first branch again.
    Fill();
    EXPECT_TRUE(Tab(0)->Toggle()->isOn());
    EXPECT_TRUE(Grid(0)->gameObject()->activeSelf());
    EXPECT_FALSE(Grid(1)->gameObject()->activeSelf());
}

TEST_F(TalentsTreeTest, ACreatureWithOneBranchBindsOneTabAndOneGrid) {
    Fill();
    // The node still carries branch number 1 from the fixture but has to land in grid 0. Its place
    // in the outer list picks the grid, not its own branch field.
    tree->SetBranchesAndNodes({"branch_wind"}, {nodes[1]});
    EXPECT_TRUE(Tab(0)->gameObject()->activeSelf());
    EXPECT_FALSE(Tab(1)->gameObject()->activeSelf());
    EXPECT_TRUE(Grid(0)->gameObject()->activeSelf());
    EXPECT_FALSE(Grid(1)->gameObject()->activeSelf());
    EXPECT_EQ(icons[Cell(0, 1 + 2 * COLUMNS)->GetListItem()->IconImage()], "tree/t_wind");
    // Cell 0 showed the completed node of the earlier fill, so it has to be hidden again now that
    // the new branch has no node there.
    EXPECT_EQ(Cell(0, 0)->GetComponent<engine::CanvasGroup>()->alpha(), 0.0f);
    tree->PointsText("9/14");
    EXPECT_EQ(points->text(), "9/14");
    // No such cell: nothing happens.
    tree->HighlightTalentNode(5, 0, 0);
    // Column 4 is one past the last. Taken as a flat index it would be 4, the first cell of the
    // second row, so the column has to be refused by itself.
    tree->HighlightTalentNode(0, COLUMNS, 0);
}

}  // namespace

namespace {

// Uses the tree's fixture for its icon map only; the panel is built here and has no link to the
// tree. The panel hides a text by switching off its parent block, except for the condition, which
// has no block and is switched off itself.
TEST_F(TalentsTreeTest, TheDescriptionPanelShowsItsBlocksAndOnePriceChip) {
    GameObject* root = GameObject::Create("Description");
    TalentDescription::Parts parts;
    // Wraps each text in a holder of its own, because the holder is what the panel shows or hides.
    auto block = [&](const char* name) {
        GameObject* holder = GameObject::Create(std::string(name) + "Block", root->transform());
        return GameObject::Create(name, holder->transform())->AddComponent<engine::Text>();
    };
    parts.descriptionCurrent = block("Current");
    parts.descriptionNext = block("Next");
    parts.condition = GameObject::Create("Condition", root->transform())->AddComponent<engine::Text>();
    GameObject* priceBlock = GameObject::Create("PriceBlock", root->transform());
    parts.priceGrid = GameObject::Create("PriceGrid", priceBlock->transform())->transform();
    // The chip is placed in the grid in advance, and the panel fills it instead of the test adding
    // one for the price.
    GameObject* chip = GameObject::Create("Chip", parts.priceGrid);
    chip->AddComponent<PriceItem>()->Configure(
        GameObject::Create("Count", chip->transform())->AddComponent<engine::Text>(),
        chip->AddComponent<Image>());
    parts.defaultDescription = GameObject::Create("Default", root->transform());
    parts.talentDescriptionContainer = GameObject::Create("Talent", root->transform());
    auto* panel = root->AddComponent<TalentDescription>();
    panel->Configure(parts);

    panel->DescriptionCurrent("+10");
    // Hiding the block leaves its text in place, and the block for the next level is not affected.
    panel->IsDescriptionCurrentVisible(false);
    EXPECT_EQ(parts.descriptionCurrent->text(), "+10");
    EXPECT_FALSE(parts.descriptionCurrent->transform()->parent()->gameObject()->activeSelf());
    EXPECT_TRUE(parts.descriptionNext->transform()->parent()->gameObject()->activeSelf());
    panel->IsConditionDescriptionVisible(false);
    EXPECT_FALSE(parts.condition->gameObject()->activeSelf());

    panel->Price(SubclassSpend{500, "gold"});
    EXPECT_EQ(chip->transform()->Find("Count")->GetComponent<engine::Text>()->text(), "500");
    EXPECT_EQ(icons[chip->GetComponent<Image>()], "item/gold");
    // Switches off the parent of the grid, so anything else in the price block disappears with the
    // chip.
    panel->IsPriceVisible(false);
    EXPECT_FALSE(priceBlock->activeSelf());
    // The default text and the talent container are opposites: one flag shows the first and hides
    // the second, or the reverse.
    panel->IsDefaultDescriptionVisible(true);
    EXPECT_TRUE(parts.defaultDescription->activeSelf());
    EXPECT_FALSE(parts.talentDescriptionContainer->activeSelf());
    panel->IsDefaultDescriptionVisible(false);
    EXPECT_FALSE(parts.defaultDescription->activeSelf());
    EXPECT_TRUE(parts.talentDescriptionContainer->activeSelf());
}

// Works through the IBarrackTalents interface, with the tree of the fixture underneath. Data goes
// from the tab to the tree, choices come back through the tab's own event, and the learn button's
// two kinds of press are relayed separately.
TEST_F(TalentsTreeTest, TheBarracksTabDrivesTheTreeKeepsItsBranchesForFreshNodesAndRelaysTheChoices) {
    GameObject* tabObject = GameObject::Create("TalentsTab");
    // The object stays inactive while it is put together, so the tab first becomes active with its
    // tree and description already configured.
    tabObject->SetActive(false);
    auto* learn = GameObject::Create("Learn", tabObject->transform())->AddComponent<ButtonWarningDisable>();
    auto* description = tabObject->AddComponent<TalentDescription>();
    TalentDescription::Parts parts;
    // The learn button is the only part this test sets, as it looks at no other part of the
    // description.
    parts.learnButton = learn;
    description->Configure(parts);
    auto* tab = tabObject->AddComponent<BarrackTalentsTab>();
    tab->Configure(tree, description);
    tabObject->SetActive(true);
    std::vector<std::tuple<int, int, int>> relayed;
    int learnPresses = 0, warnings = 0;
    tab->OnTalentNodeSelected().Add([&](int b, int x, int y) { relayed.emplace_back(b, x, y); });
    tab->OnLearnPressed().Add([&] { ++learnPresses; });
    tab->OnLearnWarningPressed().Add([&] { ++warnings; });

    IBarrackTalents& talents = *tab;
    talents.SetBranchesAndNodes(branchKeys, nodes);
    talents.SetPointsText("3/10");
    EXPECT_EQ(points->text(), "3/10");
    EXPECT_EQ(Cell(0, 3)->GetListItem()->BorderImage()->sprite()->name(), "border_none");

    // Learned: fresh nodes, the same branches.
    auto learned = nodes;
    // Works on a copy, so the fixture's nodes keep their old level. Raising t_new to its maximum
    // has to turn the border of cell 3 from border_none to border_complete.
    for (auto& node : learned[0])
        if (node.Id == "t_new") node.Level = node.LevelMax;
    // Passes no branch keys: the tab has to supply those from the earlier call, or the tree would
    // lose its tabs.
    talents.SetNodes(learned);
    EXPECT_EQ(Cell(0, 3)->GetListItem()->BorderImage()->sprite()->name(), "border_complete");
    EXPECT_EQ(Tab(0)->gameObject()->activeSelf(), true);

    talents.HighlightTalentNode(0, 1, 0);
    // selected has listened since SetUp and was never cleared, so equality means the tab relays
    // each event once, in order and unchanged.
    EXPECT_EQ(relayed, selected);
    // Two empty lists would be equal as well, so this makes sure that the highlight was reported
    // at all.
    ASSERT_FALSE(relayed.empty());

    // The flags are visible, interactable and warning, in that order. A button that can't be
    // pressed may still answer a tap with the warning.
    talents.SetLearnButton(true, false, true);
    EXPECT_FALSE(learn->interactable());
    EXPECT_TRUE(learn->EnableWarningOnDisable());
    // Fires the event itself rather than a tap, so this checks the relay and not how the button
    // chooses between its two events.
    learn->onWarningClick().Invoke();
    talents.SetLearnButton(true, true, false);
    learn->onClick().Invoke();
    // One press and one warning: neither event may reach the other's listener or arrive twice.
    EXPECT_EQ(learnPresses, 1);
    EXPECT_EQ(warnings, 1);
    // The first flag alone hides the button, even though the second would allow a press.
    talents.SetLearnButton(false, true, false);
    EXPECT_FALSE(learn->gameObject()->activeSelf());
}

}  // namespace
