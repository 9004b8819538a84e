/*
 * Stands between the barrack and two views, the talent tree and the talent description. Calls from
 * the barrack go down to the view concerned, and the views' events come back up, raised again as
 * this tab's own. Awake first fills in the views that are not set and then runs Join, which
 * subscribes to them once. Each setter looks at its view first, so with a view missing the call
 * changes nothing on screen.
 */
#include "creatures/BarrackTalentsTab.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "ui/widgets/VInteractableDarknesLabel.h"

namespace {

// Takes null for a part that is not there, so callers can pass on the result of a lookup
// unchecked. It switches the part's whole object, not just the component.
void SetVisible(engine::Component* part, bool visible) {
    if (part) part->gameObject()->SetActive(visible);
}

}  // namespace

// Has to run before Awake for the events to be relayed: Join subscribes only to the views held at
// that moment. A later call redirects the setters alone.
void BarrackTalentsTab::Configure(TalentsTree* tree, TalentDescription* description) {
    _tree = tree;
    _description = description;
}

void BarrackTalentsTab::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_tree", _tree);
    visitor.Reference("_description", _description);
}

// A view that was configured is kept; the search only fills a gap. Both lookups come before Join,
// which skips a view that is still null.
void BarrackTalentsTab::Awake() {
    if (!_tree) _tree = GetComponentInChildren<TalentsTree>(true);
    if (!_description) _description = GetComponentInChildren<TalentDescription>(true);
    Join();
}

// Ends the two tree subscriptions held in _relays. The button listeners are not in there; they
// depend on the WhileAlive wrapper alone.
void BarrackTalentsTab::OnDestroy() {
    _relays.Dispose();
}

// The tree's and the buttons' events reach the barrack as this tab's own, so it can listen
// before the views exist and they may be replaced.
void BarrackTalentsTab::Join() {
    // A second pass would add every listener again, and one press would then be raised twice.
    if (_joined) return;
    _joined = true;
    if (TalentsTree* tree = _tree.Get()) {
        _relays.Add(tree->OnTalentNodeSelected().Add(
            engine::WhileAlive(this, [](BarrackTalentsTab& me, int branch, int x, int y) {
                me._onTalentNodeSelected.Raise(branch, x, y);
            })));
        _relays.Add(tree->OnTalentsBranchEnabled().Add(engine::WhileAlive(this, [](BarrackTalentsTab& me) {
            me._onTalentsBranchEnabled.Raise();
        })));
        if (engine::Button* learnAll = tree->LearnAllButton())
            learnAll->onClick().AddListener(engine::WhileAlive(this, [](BarrackTalentsTab& me) {
                me._onLearnAllPressed.Raise();
            }));
        if (engine::Button* reset = tree->ResetButton())
            reset->onClick().AddListener(engine::WhileAlive(this, [](BarrackTalentsTab& me) {
                me._onResetPressed.Raise();
            }));
    }
    // Stands outside the tree's block, so the learn button is relayed even when the tab has no
    // tree.
    if (ButtonWarningDisable* learn = _description ? _description->LearnButton() : nullptr) {
        learn->onClick().AddListener(engine::WhileAlive(this, [](BarrackTalentsTab& me) {
            me._onLearnPressed.Raise();
        }));
        // A press that counts as a warning has its own event, so the barrack can answer it
        // differently from a real learn press.
        learn->onWarningClick().AddListener(engine::WhileAlive(this, [](BarrackTalentsTab& me) {
            me._onLearnWarningPressed.Raise();
        }));
    }
}

// The branches are stored even without a tree, because SetNodes depends on them later.
void BarrackTalentsTab::SetBranchesAndNodes(const std::vector<std::string>& branches, const NodesByBranch& nodes) {
    _branches = branches;
    if (_tree) _tree->SetBranchesAndNodes(branches, nodes);
}

void BarrackTalentsTab::SetNodes(const NodesByBranch& nodes) {
    if (_tree) _tree->SetBranchesAndNodes(_branches, nodes);
}

void BarrackTalentsTab::HighlightTalentNode(int branch, int x, int y) {
    if (_tree) _tree->HighlightTalentNode(branch, x, y);
}

void BarrackTalentsTab::SetPointsText(const std::string& text) {
    if (_tree) _tree->PointsText(text);
}

void BarrackTalentsTab::SetLearnAllVisible(bool visible) {
    SetVisible(_tree ? _tree->LearnAllButton() : nullptr, visible);
}

void BarrackTalentsTab::SetResetVisible(bool visible) {
    SetVisible(_tree ? _tree->ResetButton() : nullptr, visible);
}

// Null when there is no tree or no talent is selected, so the caller must check before placing
// anything in the slot.
engine::Transform* BarrackTalentsTab::SelectedTalentItemSlot() const {
    engine::Toggle* selected = _tree ? _tree->SelectedTalentToggle() : nullptr;
    return selected ? selected->transform()->Find("ItemSlot") : nullptr;
}

// Asks for the state in the hierarchy, so a tree that is active itself but sits under a hidden
// parent counts as not visible.
bool BarrackTalentsTab::IsTreeVisible() const {
    return _tree && _tree->gameObject()->activeInHierarchy();
}

void BarrackTalentsTab::SetDefaultDescriptionVisible(bool visible) {
    if (_description) _description->IsDefaultDescriptionVisible(visible);
}

// The text is written before the part is switched, so it does not appear with the previous
// talent's text. With visible false the text is still replaced.
void BarrackTalentsTab::SetConditionDescription(const std::string& text, bool visible) {
    if (!_description) return;
    _description->ConditionDescription(text);
    _description->IsConditionDescriptionVisible(visible);
}

void BarrackTalentsTab::SetDescription(const std::string& text) {
    if (_description) _description->Description(text);
}

void BarrackTalentsTab::SetCurrentDetails(const std::string& text, bool visible) {
    if (!_description) return;
    _description->DescriptionCurrent(text);
    _description->IsDescriptionCurrentVisible(visible);
}

void BarrackTalentsTab::SetNextDetails(const std::string& text, bool visible) {
    if (!_description) return;
    _description->DescriptionNext(text);
    _description->IsDescriptionNextVisible(visible);
}

void BarrackTalentsTab::SetName(const std::string& text) {
    if (_description) _description->Name(text);
}

void BarrackTalentsTab::SetIcon(const std::string& iconName) {
    if (_description) _description->Icon(iconName);
}

void BarrackTalentsTab::SetPrice(const SubclassSpend& spend) {
    if (_description) _description->Price(spend);
}

void BarrackTalentsTab::SetPriceVisible(bool visible) {
    if (_description) _description->IsPriceVisible(visible);
}

// The three flags are independent. For example, (true, false, true) leaves the button on screen,
// not interactable, with its warning on disable enabled.
void BarrackTalentsTab::SetLearnButton(bool visible, bool interactable, bool warningOnDisable) {
    ButtonWarningDisable* learn = _description ? _description->LearnButton() : nullptr;
    if (!learn) return;
    learn->gameObject()->SetActive(visible);
    // The label dims with the button where the scene gives it one.
    if (auto* label = learn->GetComponent<VInteractableDarknesLabel>())
        label->SetInteractable(interactable);
    else
        learn->SetInteractable(interactable);
    learn->SetEnableWarningOnDisable(warningOnDisable);
}
