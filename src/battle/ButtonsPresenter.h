#pragma once

#include <climits>
#include <optional>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "net/api/SubclassBattleCreatures.h"
#include "net/api/SubclassSkills.h"
#include "net/api/SubclassSlot.h"
#include "rx/CompositeDisposable.h"
#include "rx/Event.h"

class SkillItem;

// The battle's skill bar: one panel per slot of the player's creatures, three skill buttons
// each. It builds the panels, applies the turn's skill states, greys the other buttons while
// one skill is aimed, and turns the buttons' drags into the bar's events. It knows nothing of
// the server: the battle screen calls it and forwards its events.
class ButtonsPresenter : public engine::MonoBehaviour {
public:
    static constexpr int MAX_SKILLS_NUM = 3;
    static constexpr int SLOTS_NUM = 3;
    // The skill index reported when the aiming ends.
    static constexpr int NO_SKILL_INDEX = INT_MIN;

    // Asks every built button to cancel its drag.
    const rx::Event<>& OnRemoveDraggableButtons() const { return _onRemoveDraggableButtons; }
    // A simple-mode skill was released outside its panel.
    const rx::Event<>& OnAbilityUsed() const { return _onAbilityUsed; }
    // (caster slot, skill index, simple mode) while a skill is aimed; (none, NO_SKILL_INDEX,
    // false) when the aiming ends.
    const rx::Event<const std::optional<SubclassSlot>&, int, bool>& OnHighlightTargets() const {
        return _onHighlightTargets;
    }
    // The mana cost to highlight; 0 clears it.
    const rx::Event<int>& OnHighlightMana() const { return _onHighlightMana; }

    void SetupAbilities(const std::vector<SubclassBattleCreatures>& pets);
    void UpdateButtons(const std::vector<SubclassSkills>& skillsInfos);
    // Every panel hidden.
    void Clear();

    bool IsVisible() const;
    // False also clears the mana highlight.
    void SetIsVisible(bool value);
    // Only the drag permission of every button; their look stays.
    void SetCanDrag(bool value);
    void RemoveDraggableButtons();
    bool HasButtonGroup(int casterSlotId) const;

    void TurnOtherSkillsButtonsOff(const SkillItem* skillToRemainActive);
    void TurnSkillsButtonsOn();

    // Every button of every panel under the grid, panels and buttons in child order.
    std::vector<SkillItem*> AllButtons() const;

    void Visit(engine::Visitor& visitor) override;

protected:
    void OnDestroy() override;

private:
    engine::Ref<engine::RectTransform> _grid;
    rx::CompositeDisposable _abilitiesDisposables;
    rx::CompositeDisposable _abilitiesUpdatesDisposables;
    std::vector<bool> _abilitiesButtonsInteractivityStates;

    rx::Event<> _onRemoveDraggableButtons;
    rx::Event<> _onAbilityUsed;
    rx::Event<const std::optional<SubclassSlot>&, int, bool> _onHighlightTargets;
    rx::Event<int> _onHighlightMana;
};
