#pragma once

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "creatures/BranchTab.h"
#include "creatures/TalentNode.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextBase.h"
#include "engine/ui/Toggle.h"
#include "net/api/SubclassNodeData.h"
#include "rx/CompositeDisposable.h"
#include "rx/Event.h"

namespace engine {
class Sprite;
}

// A creature's talent tree on the barrack's talents tab: one tab and one grid per branch,
// the nodes placed in their grid cells with their learning state and demand arrows, the
// points text, and the player's node choice reported as an event. It decides nothing: the
// barrack fills it and acts on the events.
class TalentsTree : public engine::MonoBehaviour {
public:
    // The branch of OnTalentNodeSelected when a selection was cleared.
    static constexpr int NO_SELECTION = INT_MIN;
    static constexpr const char* TREE_ICON_PREFIX = "tree/";
    static constexpr const char* NODE_OUTSIDE_GRID_WARNING = "[TalentsTree] Node {0} at {1},{2} is outside its grid";

    // nodes[i] are the nodes of branch i (tab i, grid i).
    void SetBranchesAndNodes(const std::vector<std::string>& branches,
                             const std::vector<std::vector<SubclassNodeData>>& nodes);
    // Selects the node in that cell as a tap would; nothing when it is selected already or
    // when no such cell exists.
    void HighlightTalentNode(int branch, int x, int y);

    void PointsText(const std::string& text);
    engine::TextBase* PointsTextField() const { return _pointsText.Get(); }
    engine::Button* LearnAllButton() const { return _learnAllButton.Get(); }
    engine::Button* ResetButton() const { return _resetButton.Get(); }
    engine::Toggle* SelectedTalentToggle() const { return _selectedTalentToggle.Get(); }

    // (branch, x, y) of the selected node; (NO_SELECTION, 0, 0) when a selection is cleared.
    const rx::Event<int, int, int>& OnTalentNodeSelected() const { return _onTalentNodeSelected; }
    // A branch tab turned on.
    const rx::Event<>& OnTalentsBranchEnabled() const { return _onTalentsBranchEnabled; }

    struct Sprites {
        std::shared_ptr<engine::Sprite> arrowEnabled;
        std::shared_ptr<engine::Sprite> arrowSmallEnable;
        std::shared_ptr<engine::Sprite> talentProgressBorderNone;
        std::shared_ptr<engine::Sprite> talentProgressBorderDuring;
        std::shared_ptr<engine::Sprite> talentProgressBorderComplite;
    };
    void Configure(engine::Transform* branchesGrid, engine::Transform* talentsGrid, engine::TextBase* pointsText,
                   engine::Button* learnAllButton, engine::Button* resetButton, Sprites sprites);
    void Visit(engine::Visitor& visitor) override;

protected:
    void OnDestroy() override;

private:
    BranchTab* TabAt(int index) const;
    // The branch grid's cell at x + y * columns; null outside the grid.
    TalentNode* CellAt(int branch, int x, int y) const;
    static int Columns(const engine::Transform& grid);
    void OnTabChanged(BranchTab& tab, bool isOn);
    void SetupNode(TalentNode& cell, const SubclassNodeData& node);
    static int DemandArrow(const SubclassNodeData& node, const SubclassDemand& demand);

    engine::Ref<engine::Transform> _branchesGrid;
    engine::Ref<engine::Transform> _talentsGrid;
    engine::Ref<engine::Button> _learnAllButton;
    engine::Ref<engine::Button> _resetButton;
    engine::Ref<engine::TextBase> _pointsText;
    Sprites _sprites;
    engine::Ref<engine::Toggle> _selectedTalentToggle;
    rx::CompositeDisposable _branchSubscriber;
    rx::Event<int, int, int> _onTalentNodeSelected;
    rx::Event<> _onTalentsBranchEnabled;
};
