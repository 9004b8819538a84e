/*
 * Declares the tab as the barrack sees it, through IBarrackTalents. Setters pass values down to
 * the views, while the events are members of the tab itself, handed out as const references. A
 * listener therefore holds on to the tab and not to a view.
 */
#pragma once

#include <string>
#include <vector>

#include "creatures/IBarrackTalents.h"
#include "creatures/TalentDescription.h"
#include "creatures/TalentsTree.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "rx/CompositeDisposable.h"
#include "rx/Event.h"

// The barrack's talents tab: what the barrack asks of it, done by the talent tree and the
// talent description on the tab (found below this object unless configured).
class BarrackTalentsTab : public engine::MonoBehaviour, public IBarrackTalents {
public:
    // Either pointer may be null; Awake then searches for that view.
    void Configure(TalentsTree* tree, TalentDescription* description);

    void SetBranchesAndNodes(const std::vector<std::string>& branches, const NodesByBranch& nodes) override;
    // The same branches with fresh nodes (after a talent was learned or reset).
    void SetNodes(const NodesByBranch& nodes) override;
    void HighlightTalentNode(int branch, int x, int y) override;
    void SetPointsText(const std::string& text) override;
    void SetLearnAllVisible(bool visible) override;
    void SetResetVisible(bool visible) override;
    engine::Transform* SelectedTalentItemSlot() const override;
    bool IsTreeVisible() const override;
    // Carries branch, x and y in that order, the same three values HighlightTalentNode takes.
    const rx::Event<int, int, int>& OnTalentNodeSelected() const override { return _onTalentNodeSelected; }
    const rx::Event<>& OnTalentsBranchEnabled() const override { return _onTalentsBranchEnabled; }
    const rx::Event<>& OnLearnAllPressed() const override { return _onLearnAllPressed; }
    const rx::Event<>& OnResetPressed() const override { return _onResetPressed; }

    void SetDefaultDescriptionVisible(bool visible) override;
    void SetConditionDescription(const std::string& text, bool visible) override;
    void SetDescription(const std::string& text) override;
    void SetCurrentDetails(const std::string& text, bool visible) override;
    void SetNextDetails(const std::string& text, bool visible) override;
    void SetName(const std::string& text) override;
    void SetIcon(const std::string& iconName) override;
    void SetPrice(const SubclassSpend& spend) override;
    void SetPriceVisible(bool visible) override;
    void SetLearnButton(bool visible, bool interactable, bool warningOnDisable) override;
    const rx::Event<>& OnLearnPressed() const override { return _onLearnPressed; }
    const rx::Event<>& OnLearnWarningPressed() const override { return _onLearnWarningPressed; }

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Connects the views' events to the events below; called from Awake once the views are looked
    // up.
    void Join();

    engine::Ref<TalentsTree> _tree;
    engine::Ref<TalentDescription> _description;
    // The names from the last SetBranchesAndNodes call. Until there has been one, SetNodes passes
    // the tree an empty list.
    std::vector<std::string> _branches;
    // Set on the first Join and not cleared again, so the views are subscribed to once in the
    // tab's life.
    bool _joined = false;
    // Holds the tree's subscriptions until OnDestroy.
    rx::CompositeDisposable _relays;
    // This event and those below are raised only by the handlers that Join installs.
    rx::Event<int, int, int> _onTalentNodeSelected;
    rx::Event<> _onTalentsBranchEnabled;
    rx::Event<> _onLearnAllPressed;
    rx::Event<> _onResetPressed;
    rx::Event<> _onLearnPressed;
    rx::Event<> _onLearnWarningPressed;
};
