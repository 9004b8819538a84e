/*
 * Fills the tabs and grids from the branch and node lists, then turns toggle changes into
 * selection and branch events. A tab and its grid are matched by position alone, so both
 * containers must keep the same child order. Each tab carries two handlers: the first switches its
 * grid, the second, added once the nodes are placed, raises the branch event. Toggling can run
 * code that destroys this object, which is why the fill tests its guard between steps and the
 * handlers are wrapped in WhileAlive.
 */
#include "creatures/TalentsTree.h"

#include <cstdint>

#include "core/text/CompositeFormat.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "engine/math/Color.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "ui/binding/CollectionInstantiator.h"

void TalentsTree::PointsText(const std::string& text) {
    if (_pointsText) _pointsText->SetText(text);
}

BranchTab* TalentsTree::TabAt(int index) const {
    if (!_branchesGrid || index < 0 || index >= _branchesGrid->childCount()) return nullptr;
    return _branchesGrid->GetChild(index)->GetComponent<BranchTab>();
}

// A grid without a layout group counts as a single column, so only x = 0 is valid there and y is
// the child index.
int TalentsTree::Columns(const engine::Transform& grid) {
    const auto* layout = grid.GetComponent<engine::GridLayoutGroup>();
    return layout ? layout->constraintCount() : 1;
}

TalentNode* TalentsTree::CellAt(int branch, int x, int y) const {
    if (!_talentsGrid || branch < 0 || branch >= _talentsGrid->childCount()) return nullptr;
    const engine::Transform* grid = _talentsGrid->GetChild(branch);
    const int columns = Columns(*grid);
    // Testing x against the column count keeps a position from wrapping into the next row: with 4
    // columns, x = 4, y = 0 would otherwise land on the cell of x = 0, y = 1.
    if (x < 0 || y < 0 || x >= columns) return nullptr;
    // With 4 columns, x = 1 and y = 2 give 1 + 2 * 4 = 9. The 64-bit arithmetic keeps a large y
    // from overflowing before the child count is tested.
    const std::int64_t index = static_cast<std::int64_t>(x) + static_cast<std::int64_t>(y) * columns;
    if (index >= grid->childCount()) return nullptr;
    return grid->GetChild(static_cast<int>(index))->GetComponent<TalentNode>();
}

void TalentsTree::SetBranchesAndNodes(const std::vector<std::string>& branches,
                                      const std::vector<std::vector<SubclassNodeData>>& nodes) {
    if (!_talentsGrid || !_branchesGrid) return;
    const engine::AliveGuard alive(this);

    // Starts at 1 because the first branch is the one selected just below.
    for (int i = 1; i < _talentsGrid->childCount(); ++i) _talentsGrid->GetChild(i)->gameObject()->SetActive(false);
    // The previous fill's tab handlers still run for these two changes.
    if (BranchTab* first = TabAt(0); first && first->Toggle()) first->Toggle()->SetIsOn(true);
    if (!alive) return;
    if (BranchTab* second = TabAt(1); second && second->Toggle()) second->Toggle()->SetIsOn(false);
    if (!alive) return;
    // Dropped only after the two toggle changes, which need the old handlers to switch the grids.
    // It must also come before the tabs are bound again, or a reused tab would answer twice.
    _branchSubscriber.Clear();

    CollectionInstantiator<>::Update<engine::Transform>(*_talentsGrid, branches);
    const std::vector<BranchTab*> tabs = CollectionInstantiator<>::Update<BranchTab>(
        *_branchesGrid, branches,
        engine::WhileAlive(this, [](TalentsTree& me, BranchTab* tab, const std::string& key) {
            if (!tab->Toggle()) return;
            // The handler holds the tab as a Ref and tests it on each change, so a tab destroyed
            // in the meantime is skipped.
            engine::Ref<BranchTab> tabRef(tab);
            me._branchSubscriber.Add(tab->Toggle()->OnValueChangedAsObservable().Subscribe(
                engine::WhileAlive(&me, [tabRef](TalentsTree& me, bool on) {
                    if (tabRef) me.OnTabChanged(*tabRef, on);
                })));
            if (tabRef) tabRef->Name(key);
        }));
    if (!alive) return;

    // Stops at the shorter of the two counts, so node lists without a grid are ignored.
    for (std::size_t i = 0; i < nodes.size() && static_cast<int>(i) < _talentsGrid->childCount(); ++i) {
        engine::Ref<engine::Transform> grid(_talentsGrid->GetChild(static_cast<int>(i)));
        for (int c = 0; grid && c < grid->childCount(); ++c) {
            TalentNode* cell = grid->GetChild(c)->GetComponent<TalentNode>();
            if (!cell) continue;
            // Every cell starts hidden, and SetupNode shows those that get a node, so nothing of
            // an earlier fill remains visible.
            cell->IsVisible(false);
            if (engine::Toggle* toggle = cell->Toggle()) {
                // The listeners go first, so switching the toggle off does not report a cleared
                // selection through the previous fill's listener.
                toggle->onValueChanged().RemoveAllListeners();
                toggle->SetIsOn(false);
            }
        }
        if (!alive || !grid) return;
        for (const SubclassNodeData& node : nodes[i]) {
            const SubclassBranchPosition& at = node.BranchPosition;
            // The grid is chosen by the list index, while the selection event reports the node's
            // own Branch. The two must agree for HighlightTalentNode to find the cell again from
            // the reported values.
            TalentNode* cell = CellAt(static_cast<int>(i), at.X, at.Y);
            if (!cell) {
                engine::Debug::LogWarning(CompositeFormat::Format(
                    NODE_OUTSIDE_GRID_WARNING,
                    {node.Id, static_cast<std::int64_t>(at.X), static_cast<std::int64_t>(at.Y)}));
                continue;
            }
            SetupNode(*cell, node);
        }
    }

    for (BranchTab* tab : tabs) {
        engine::Ref<BranchTab> tabRef(tab);
        if (!tabRef || !tabRef->Toggle()) continue;
        // Added after the cells are filled, so this handler cannot announce a branch whose nodes
        // are still being placed.
        _branchSubscriber.Add(tabRef->Toggle()->OnValueChangedAsObservable().Subscribe(
            engine::WhileAlive(this, [](TalentsTree& me, bool on) {
                if (on) me._onTalentsBranchEnabled.Raise();
            })));
        if (!alive) return;
    }
}

void TalentsTree::OnTabChanged(BranchTab& tab, bool isOn) {
    // The tab's place among its siblings is the branch index, and the grid at the same place
    // belongs to it.
    const int index = tab.transform()->GetSiblingIndex();
    if (!_talentsGrid || index >= _talentsGrid->childCount()) return;
    engine::Ref<engine::Transform> grid(_talentsGrid->GetChild(index));
    // Turning a tab on shows its grid and touches no other; the previous grid is hidden when its
    // own tab reports off.
    if (isOn) {
        grid->gameObject()->SetActive(true);
        return;
    }
    grid->gameObject()->SetActive(false);
    const engine::AliveGuard alive(this);
    // The toggles are collected before any is changed, because switching one off runs listeners
    // that may destroy cells or alter the grid.
    std::vector<engine::Ref<engine::Toggle>> toggles;
    for (int c = 0; c < grid->childCount(); ++c)
        if (TalentNode* cell = grid->GetChild(c)->GetComponent<TalentNode>(); cell && cell->Toggle())
            toggles.emplace_back(cell->Toggle());
    for (const auto& toggle : toggles)
        if (toggle) toggle->SetIsOn(false);
    // Raised even when no node was selected, and a toggle just switched off may have raised the
    // same values through its own listener, so subscribers must accept repeats.
    if (alive) _onTalentNodeSelected.Raise(NO_SELECTION, 0, 0);
}

// Picks the arrow from where the demanded node lies relative to this one. For a node at (1, 0), a
// demand at (0, 1) gives dx = -1, dy = 1 and the left arrow, while (1, 2) gives dx = 0, dy = 2 and
// the double bottom arrow. The same row, a smaller y, or the same column three or more rows on
// gives -1, which Arrow answers with null, so no arrow is shown. The differences are 64-bit so
// that extreme coordinates cannot overflow.
int TalentsTree::DemandArrow(const SubclassNodeData& node, const SubclassDemand& demand) {
    const std::int64_t dx = static_cast<std::int64_t>(demand.X) - node.BranchPosition.X;
    const std::int64_t dy = static_cast<std::int64_t>(demand.Y) - node.BranchPosition.Y;
    if (dx < 0 && dy > 0) return TalentNode::LEFT_ARROW;
    if (dx > 0 && dy > 0) return TalentNode::RIGHT_ARROW;
    if (dx == 0 && dy == 1) return TalentNode::BOTTOM_ARROW;
    if (dx == 0 && dy == 2) return TalentNode::BOTTOM_DOUBLE_ARROW;
    return -1;
}

void TalentsTree::SetupNode(TalentNode& cell, const SubclassNodeData& node) {
    cell.IsVisible(true);
    ListItem* tile = cell.GetListItem();
    if (tile) tile->SetIcon(TREE_ICON_PREFIX + node.Id);

    if (engine::Toggle* toggle = cell.Toggle()) {
        engine::Ref<engine::Toggle> toggleRef(toggle);
        const SubclassBranchPosition at = node.BranchPosition;
        // The toggle is stored before the event is raised, so a subscriber that reads
        // SelectedTalentToggle gets the new one. Switching off raises the cleared values but
        // leaves the stored toggle in place.
        toggle->onValueChanged().AddListener(
            engine::WhileAlive(this, [toggleRef, at](TalentsTree& me, bool on) {
                if (on) {
                    me._selectedTalentToggle = toggleRef;
                    me._onTalentNodeSelected.Raise(at.Branch, at.X, at.Y);
                } else {
                    me._onTalentNodeSelected.Raise(NO_SELECTION, 0, 0);
                }
            }));
    }

    // A level past the maximum counts as completed too.
    const bool completed = node.Level >= node.LevelMax;
    // With LevelMax 3, level 0 gets the empty border, levels 1 and 2 the one for progress, and
    // level 3 the completed one.
    const bool partly = !completed && node.Level > 0;
    if (tile && tile->BorderImage())
        tile->BorderImage()->SetSprite(completed ? _sprites.talentProgressBorderComplite
                                       : partly  ? _sprites.talentProgressBorderDuring
                                                 : _sprites.talentProgressBorderNone);
    if (tile && tile->IconImage())
        tile->IconImage()->SetColor(completed || partly ? engine::Color::white : engine::Color::gray);
    // Darkening depends on whether the node can be upgraded, not on its progress: level 1 of 3
    // without Upgradeable is darkened although its icon colour stays white.
    const bool dark = !completed && !node.Upgradeable;
    cell.IsGrayscaled(dark);
    cell.IsDarknes(dark);
    for (int a = 0; a < TalentNode::ARROW_COUNT; ++a) {
        engine::Image* arrow = cell.Arrow(a);
        if (!arrow) continue;
        // Must be read before SetSprite below, since the first call records the sprites of all the
        // cell's arrows.
        const auto own = cell.OwnArrowSprite(a);
        if (!completed)
            arrow->SetSprite(own);
        else
            arrow->SetSprite(a == TalentNode::BOTTOM_ARROW ? _sprites.arrowSmallEnable : _sprites.arrowEnabled);
        // Each arrow starts hidden, and the demand loop shows the ones in use. Two demands in the
        // same direction share one arrow.
        arrow->gameObject()->SetActive(false);
    }
    const engine::Color arrowColor = node.Upgradeable || completed ? engine::Color::white : engine::Color::gray;
    for (const SubclassDemand& demand : node.Demand) {
        engine::Image* arrow = cell.Arrow(DemandArrow(node, demand));
        if (!arrow) continue;
        arrow->gameObject()->SetActive(true);
        arrow->SetColor(arrowColor);
    }
}

void TalentsTree::HighlightTalentNode(int branch, int x, int y) {
    TalentNode* cell = CellAt(branch, x, y);
    engine::Toggle* toggle = cell ? cell->Toggle() : nullptr;
    // Goes through the listener added in SetupNode, which stores the toggle and raises the
    // selection event.
    if (toggle && !toggle->isOn()) toggle->SetIsOn(true);
}

void TalentsTree::Configure(engine::Transform* branchesGrid, engine::Transform* talentsGrid,
                            engine::TextBase* pointsText, engine::Button* learnAllButton,
                            engine::Button* resetButton, Sprites sprites) {
    _branchesGrid = branchesGrid;
    _talentsGrid = talentsGrid;
    _pointsText = pointsText;
    _learnAllButton = learnAllButton;
    _resetButton = resetButton;
    _sprites = std::move(sprites);
}

void TalentsTree::OnDestroy() {
    // Covers the tab subscriptions only; the listeners on the node toggles are not in this list
    // and rely on WhileAlive.
    _branchSubscriber.Dispose();
}

void TalentsTree::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("branchesGrid", _branchesGrid);
    visitor.Reference("talentsGrid", _talentsGrid);
    visitor.Reference("LearnAllButton", _learnAllButton);
    visitor.Reference("ResetButton", _resetButton);
    visitor.Reference("PointsText", _pointsText);
    visitor.Field("arrowEnabled", _sprites.arrowEnabled);
    visitor.Field("arrowSmallEnable", _sprites.arrowSmallEnable);
    visitor.Field("talentProgressBorderNone", _sprites.talentProgressBorderNone);
    visitor.Field("talentProgressBorderDuring", _sprites.talentProgressBorderDuring);
    visitor.Field("talentProgressBorderComplite", _sprites.talentProgressBorderComplite);
    visitor.Reference("SelectedTalentToggle", _selectedTalentToggle);
}
