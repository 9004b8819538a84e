/*
 * Builds a panel of skill buttons for each creature slot and turns aiming with a button into
 * events for listeners. SetupAbilities binds the pets' active skills and the use, activate and
 * deactivate handlers; UpdateButtons lays texts, costs and permissions over the same grid. Each of
 * the two clears only its own subscriptions, so an update leaves the setup's handlers in place.
 * While one button is aimed, the others are switched off and their permissions saved, to be given
 * back by position on deactivation.
 */
#include "battle/ButtonsPresenter.h"

#include <algorithm>
#include <string>

#include "battle/AbilityItem.h"
#include "battle/CreatureSkillsPanel.h"
#include "battle/SkillIconPath.h"
#include "battle/SkillItem.h"
#include "core/text/LocalizationService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "ui/binding/CollectionInstantiator.h"

namespace {

using Binder = CollectionInstantiator<>;

// Each entry followed by empty ones up to the panel's buttons.
template <class T>
std::vector<std::optional<T>> PaddedToButtons(const std::vector<T>& entries) {
    // Two skills give two filled entries and MAX_SKILLS_NUM - 2 empty ones. The binding callbacks
    // answer an empty entry with ResetView, so a spare button shows no earlier skill. A list
    // longer than the limit is kept whole.
    std::vector<std::optional<T>> padded(entries.begin(), entries.end());
    while (padded.size() < static_cast<std::size_t>(ButtonsPresenter::MAX_SKILLS_NUM)) padded.emplace_back();
    return padded;
}

}  // namespace

void ButtonsPresenter::SetupAbilities(const std::vector<SubclassBattleCreatures>& pets) {
    _abilitiesDisposables.Clear();
    if (!_grid) return;
    // One model per slot, filled or not, keeps the panel's index equal to the slot id, which
    // HasButtonGroup counts on. Pets in slots 0 and 2 leave models[1] empty; of two pets in one
    // slot the first is taken.
    std::vector<std::optional<SubclassBattleCreatures>> models(SLOTS_NUM);
    for (int slot = 0; slot < SLOTS_NUM; ++slot) {
        auto it = std::find_if(pets.begin(), pets.end(),
                               [slot](const SubclassBattleCreatures& pet) { return pet.Slot->SlotId == slot; });
        if (it != pets.end()) models[static_cast<std::size_t>(slot)] = *it;
    }
    Binder::Update<CreatureSkillsPanel>(
        *_grid->transform(), models, [this](CreatureSkillsPanel* panel, const std::optional<SubclassBattleCreatures>& pet) {
            if (!pet || !panel->Grid()) {
                panel->gameObject()->SetActive(false);
                return;
            }
            std::vector<SubclassActiveskills> active;
            for (const SubclassActiveskills& skill : *pet->Activeskills)
                if (!skill.IsPassive) active.push_back(skill);
            // The handlers below run long after this call, so they capture their own copy of the
            // slot.
            const SubclassSlot caster = *pet->Slot;
            Binder::Update<SkillItem>(
                *panel->Grid(), PaddedToButtons(active),
                [this, caster](SkillItem* button, const std::optional<SubclassActiveskills>& skill) {
                    if (!skill) {
                        button->ResetView();
                        return;
                    }
                    button->SetMana(skill->ManaCost);
                    button->SetIcon(SkillIconPath(true, skill->Id));
                    AbilityItem* ability = button->AbilityItem();
                    if (!ability) return;
                    ability->IsSimpleMode = skill->SimpleMode;
                    engine::Ref<SkillItem> buttonRef(button);
                    engine::Ref<AbilityItem> abilityRef(ability);
                    // Taken from the skill, not from the button's position, because dropping
                    // passive skills shifts positions: with a passive skill first, button 0 stands
                    // for the second entry.
                    const int skillIndex = skill->SkillIndex;
                    const bool simpleMode = skill->SimpleMode;
                    _abilitiesDisposables.Add(ability->OnUse().Add(
                        engine::WhileAlive(this, [](ButtonsPresenter& me) { me._onAbilityUsed.Raise(); })));
                    // Undoes an activation: no cost, no caster or targets, then the other buttons
                    // back on. A listener may destroy this presenter during a raise, so the guard
                    // is asked before each further use of it.
                    _abilitiesDisposables.Add(
                        ability->OnDeactivate().Add(engine::WhileAlive(this, [](ButtonsPresenter& me) {
                            const engine::AliveGuard alive(me);
                            me._onHighlightMana.Raise(0);
                            if (alive) me._onHighlightTargets.Raise(std::nullopt, NO_SKILL_INDEX, false);
                            if (alive) me.TurnSkillsButtonsOn();
                        })));
                    _abilitiesDisposables.Add(ability->OnActivate().Add(engine::WhileAlive(
                        this, [buttonRef, caster, skillIndex, simpleMode](ButtonsPresenter& me) {
                            const engine::AliveGuard alive(me);
                            me._onHighlightTargets.Raise(std::optional<SubclassSlot>(caster), skillIndex,
                                                         simpleMode);
                            if (alive) me.TurnOtherSkillsButtonsOff(buttonRef.Get());
                        })));
                    // Lets RemoveDraggableButtons reach every bound ability without walking the
                    // grid. The reference is tested because the ability may be gone by the time of
                    // the raise.
                    _abilitiesDisposables.Add(_onRemoveDraggableButtons.Add([abilityRef] {
                        if (abilityRef) abilityRef->DeactivateDraggable();
                    }));
                });
        });
}

void ButtonsPresenter::UpdateButtons(const std::vector<SubclassSkills>& skillsInfos) {
    _abilitiesUpdatesDisposables.Clear();
    if (!_grid) return;
    std::vector<std::optional<std::vector<SubclassSkills>>> models(SLOTS_NUM);
    for (const SubclassSkills& info : skillsInfos) {
        const int slot = info.Slot.SlotId;
        // A slot id outside 0 to SLOTS_NUM - 1 has no panel and would index past the models.
        if (slot < 0 || slot >= SLOTS_NUM) continue;
        auto& group = models[static_cast<std::size_t>(slot)];
        if (!group) group.emplace();
        // Entries keep their incoming order within a slot: slots 1, 0, 1 give slot 1 the first and
        // third entries. Entry n lands on button n, so the order has to match that of the active
        // skills in SetupAbilities.
        group->push_back(info);
    }
    Binder::Update<CreatureSkillsPanel>(
        *_grid->transform(), models, [this](CreatureSkillsPanel* panel, const std::optional<std::vector<SubclassSkills>>& group) {
            if (!group || !panel->Grid()) {
                panel->gameObject()->SetActive(false);
                return;
            }
            Binder::Update<SkillItem>(
                *panel->Grid(), PaddedToButtons(*group),
                [this](SkillItem* button, const std::optional<SubclassSkills>& state) {
                    if (!state) {
                        button->ResetView();
                        return;
                    }
                    const LocalizationService& localization = LocalizationService::Instance();
                    button->SetHintWithDamageType(localization.GetValue(state->Name),
                                                  localization.GetDescriptions(state->Description), state->Type);
                    button->SetMana(state->Mana);
                    button->SetIsInteractable(!state->Disable);
                    button->SetIsManaEnought(!state->DisableMana);
                    AbilityItem* ability = button->AbilityItem();
                    if (!ability) return;
                    ability->IsSimpleMode = state->SimpleMode;
                    const int mana = state->Mana;
                    // The cost belongs to this update, so its handler is renewed here, while the
                    // setup's own activation handler raises the targets.
                    _abilitiesUpdatesDisposables.Add(ability->OnActivate().Add(engine::WhileAlive(
                        this, [mana](ButtonsPresenter& me) { me._onHighlightMana.Raise(mana); })));
                });
        });
}

void ButtonsPresenter::Clear() {
    // An empty list never reaches a binding callback, so the element type is of no importance.
    // Subscriptions stay until the next setup, update or OnDestroy.
    if (_grid) Binder::Update<CreatureSkillsPanel>(*_grid->transform(), std::vector<int>{});
}

bool ButtonsPresenter::IsVisible() const {
    return gameObject()->activeInHierarchy();
}

void ButtonsPresenter::SetIsVisible(bool value) {
    gameObject()->SetActive(value);
    // Withdraws a cost raised by an earlier activation, so the highlight doesn't outlast the
    // hidden buttons.
    if (!value) _onHighlightMana.Raise(0);
}

// Goes panel by panel in child order, hidden ones included. Saving and restoring permissions both
// depend on this order staying the same.
std::vector<SkillItem*> ButtonsPresenter::AllButtons() const {
    std::vector<SkillItem*> buttons;
    if (!_grid) return buttons;
    engine::Transform* panels = _grid->transform();
    for (int p = 0; p < panels->childCount(); ++p) {
        auto* panel = panels->GetChild(p)->GetComponent<CreatureSkillsPanel>();
        engine::Transform* grid = panel ? panel->Grid() : nullptr;
        if (!grid) continue;
        for (int b = 0; b < grid->childCount(); ++b)
            if (auto* button = grid->GetChild(b)->GetComponent<SkillItem>()) buttons.push_back(button);
    }
    return buttons;
}

void ButtonsPresenter::SetCanDrag(bool value) {
    for (SkillItem* button : AllButtons())
        if (AbilityItem* ability = button->AbilityItem()) ability->IsInteractable = value;
}

void ButtonsPresenter::RemoveDraggableButtons() {
    _onRemoveDraggableButtons.Raise();
}

bool ButtonsPresenter::HasButtonGroup(int casterSlotId) const {
    // Panels stand in slot order, so three children cover slots 0 to 2. A panel hidden for an
    // empty slot counts too.
    return _grid && _grid->transform()->childCount() > casterSlotId;
}

void ButtonsPresenter::TurnOtherSkillsButtonsOff(const SkillItem* skillToRemainActive) {
    _abilitiesButtonsInteractivityStates.clear();
    for (SkillItem* button : AllButtons()) {
        AbilityItem* ability = button->AbilityItem();
        // Saved for every button, the aimed one and those without an ability (as false) included,
        // so that positions line up on restore. It is read before the button is switched off, or
        // the saved value could already be the aim's.
        _abilitiesButtonsInteractivityStates.push_back(ability && ability->IsInteractable);
        if (button != skillToRemainActive) button->SetIsInteractable(false);
    }
}

void ButtonsPresenter::TurnSkillsButtonsOn() {
    // Buttons added since the permissions were saved (a rebuild during the aim) have
    // nothing to restore and keep what they were given.
    std::size_t next = 0;
    for (SkillItem* button : AllButtons()) {
        if (next >= _abilitiesButtonsInteractivityStates.size()) break;
        button->SetIsInteractable(_abilitiesButtonsInteractivityStates[next++]);
    }
    // Used flags are dropped: after a full restore the list is empty, and a deactivation with no
    // new aim before it changes no button.
    _abilitiesButtonsInteractivityStates.erase(
        _abilitiesButtonsInteractivityStates.begin(),
        _abilitiesButtonsInteractivityStates.begin() + static_cast<std::ptrdiff_t>(next));
}

void ButtonsPresenter::OnDestroy() {
    _abilitiesDisposables.Dispose();
    _abilitiesUpdatesDisposables.Dispose();
}

void ButtonsPresenter::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_grid", _grid);
}
