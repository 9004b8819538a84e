#pragma once

#include <string>
#include <vector>

#include "net/api/SubclassNodeData.h"
#include "net/api/SubclassSpend.h"
#include "rx/Event.h"

namespace engine {
class Transform;
}

// What the barrack asks of its talents tab: the talent tree (branches, nodes, points, the
// learn-all and reset buttons, the node selection) and the talent description beside it.
// The tree's own views implement it on the object the barrack view names; the barrack only
// talks to this.
class IBarrackTalents {
public:
    using NodesByBranch = std::vector<std::vector<SubclassNodeData>>;
    // The branch value of a cleared selection.
    static constexpr int NO_SELECTION = -2147483647 - 1;

    virtual ~IBarrackTalents() = default;

    // Tree.
    virtual void SetBranchesAndNodes(const std::vector<std::string>& branches,
                                     const NodesByBranch& nodes) = 0;
    virtual void SetNodes(const NodesByBranch& nodes) = 0;
    // Selects the node again as a tap would (raising OnTalentNodeSelected).
    virtual void HighlightTalentNode(int branch, int x, int y) = 0;
    virtual void SetPointsText(const std::string& text) = 0;
    virtual void SetLearnAllVisible(bool visible) = 0;
    virtual void SetResetVisible(bool visible) = 0;
    // The "ItemSlot" child of the node toggle selected last, or null.
    virtual engine::Transform* SelectedTalentItemSlot() const = 0;
    // Whether the tree is shown now.
    virtual bool IsTreeVisible() const = 0;
    virtual const rx::Event<int, int, int>& OnTalentNodeSelected() const = 0;
    virtual const rx::Event<>& OnTalentsBranchEnabled() const = 0;
    virtual const rx::Event<>& OnLearnAllPressed() const = 0;
    virtual const rx::Event<>& OnResetPressed() const = 0;

    // Description.
    virtual void SetDefaultDescriptionVisible(bool visible) = 0;
    virtual void SetConditionDescription(const std::string& text, bool visible) = 0;
    virtual void SetDescription(const std::string& text) = 0;
    virtual void SetCurrentDetails(const std::string& text, bool visible) = 0;
    virtual void SetNextDetails(const std::string& text, bool visible) = 0;
    virtual void SetName(const std::string& text) = 0;
    virtual void SetIcon(const std::string& iconName) = 0;
    virtual void SetPrice(const SubclassSpend& spend) = 0;
    virtual void SetPriceVisible(bool visible) = 0;
    // The learn button: shown, enabled (dimming its label when not), warning on a disabled press.
    virtual void SetLearnButton(bool visible, bool interactable, bool warningOnDisable) = 0;
    virtual const rx::Event<>& OnLearnPressed() const = 0;
    virtual const rx::Event<>& OnLearnWarningPressed() const = 0;
};
