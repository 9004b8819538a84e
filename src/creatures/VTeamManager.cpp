/*
 * Runs the team selection window: a scroll of creature cells, a group of slot previews, and the
 * save, cancel and help buttons. Setup takes the slots and creatures, binds the cells, then the
 * slots, then checks whether the team is full. A press on a cell raises OnClickPet with a callback
 * for the answer; a press on one of the player's filled slots deselects the matching cell, whose
 * change handler does the rest. _creatures and _creaturesView run in parallel by index, which is
 * how a cell is traced back to its creature.
 */
#include "creatures/VTeamManager.h"

#include <algorithm>

#include "core/audio/InterfaceSound.h"
#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/binding/CollectionInstantiator.h"
#include "ui/dialogs/VWarning.h"
#include "ui/hooks/TutorialSplashes.h"

namespace {

// Skips null, so callers can pass a cell's optional parts unchecked.
void SetActive(engine::Component* part, bool visible) {
    if (part) part->gameObject()->SetActive(visible);
}

// The parts a creature cell shows only with a creature: border, icon frame, level, stars.
void ShowCreatureParts(CreatureListItemToggle& cell, bool visible) {
    if (ListItem* tile = cell.ItemSlot()) {
        SetActive(tile->BorderImage(), visible);
        SetActive(tile->IconImage(), visible);
    }
    SetActive(cell.LevelText(), visible);
    SetActive(cell.LevelProGO(), visible);
    SetActive(cell.EvolutionLevelContainer(), visible);
}

}  // namespace

void VTeamManager::Configure(const Parts& parts) {
    _teamScroll = parts.TeamScroll;
    _selectedTeamContainer = parts.SelectedTeamContainer;
    _inBattleButton = parts.InBattleButton;
    _cancelButton = parts.CancelButton;
    _helpButton = parts.HelpButton;
}

// Keeps each listener's id beside its button, so that OnDestroy can remove exactly these and leave
// other listeners in place.
void VTeamManager::ListenTo(engine::Button* button, std::function<void()> handler) {
    if (!button) return;
    _buttonListeners.emplace_back(engine::Ref<engine::Button>(button),
                                  button->onClick().AddListener(std::move(handler)));
}

void VTeamManager::Awake() {
    if (_inBattleButton)
        ListenTo(_inBattleButton->Button(), engine::WhileAlive(this, &VTeamManager::SavePressedHandle));
    ListenTo(_cancelButton.Get(), engine::WhileAlive(this, &VTeamManager::CancelPressedHandle));
    ListenTo(_helpButton.Get(), engine::WhileAlive(this, &VTeamManager::OnClickTuttorial));
}

// The creatures are flattened in the map's iteration order, which becomes the order of the cells.
// The slots have to be stored before BindCreatures, which asks IsHeldBySlot for each cell's
// selection.
void VTeamManager::Setup(const rx::ReactiveCollection<SubclassTeam>& teamSlots, const Creatures& creatures) {
    _teamSlots = teamSlots;
    _creatures.clear();
    for (const auto& [id, creature] : creatures) _creatures.push_back(creature);
    BindCreatures();
    BindSlots();
    CheckFullTeamForApply();
}

void VTeamManager::BindCreatures() {
    std::vector<std::optional<SubclassCreaturesTownInfo>> models(_creatures.begin(), _creatures.end());
    // Pads the list with empty models: if the minimum were 8, three creatures would give eight
    // cells, the last five empty. A longer list is not cut.
    models.resize(std::max(models.size(), static_cast<std::size_t>(MIN_CREATURES)));
    // Dropped before the cells are bound again, so that setting their selection below cannot reach
    // a handler from the previous binding.
    _subscriber.Clear();
    _creaturesView.clear();
    if (!_teamScroll || !_teamScroll->content()) return;
    const std::vector<CreatureListItemToggle*> cells =
        CollectionInstantiator<>::Update<CreatureListItemToggle>(
            *_teamScroll->content(), models,
            [this](CreatureListItemToggle* cell, const std::optional<SubclassCreaturesTownInfo>& creature) {
                ListItemToggle* toggle = cell->ItemToggle();
                if (!creature) {
                    ShowCreatureParts(*cell, false);
                    if (toggle) {
                        toggle->SetIsSelected(false);
                        toggle->SetIsInteractable(false);
                    }
                    return;
                }
                cell->SetEvolutionLevel(creature->Evolution.Level);
                cell->SetLevel(creature->Level);
                if (ListItem* tile = cell->ItemSlot()) tile->SetIcon("creature/" + creature->Id);
                ShowCreatureParts(*cell, true);
                if (!toggle) return;
                // Set before the handler is added below, so this first state is not taken for a
                // press.
                toggle->SetIsSelected(IsHeldBySlot(creature->Id));
                toggle->SetIsInteractable(true);
                const engine::Ref<CreatureListItemToggle> cellRef(cell);
                _subscriber.Add(toggle->OnValueChanged().Add(
                    engine::WhileAlive(this, [cellRef](VTeamManager& me, ListItemToggle*) {
                        if (cellRef) me.ItemViewPressedHandle(cellRef.Get());
                    })));
            });
    // Padding cells are kept too, so this list can be longer than _creatures.
    for (CreatureListItemToggle* cell : cells) _creaturesView.emplace_back(cell);
}

void VTeamManager::BindSlots() {
    _teamManager.reset();
    if (!_selectedTeamContainer) return;
    _teamManager = std::make_unique<SlotBinder>();
    // The binder keeps the callback beyond this call, so it tests a reference instead of relying
    // on a bare this.
    const engine::Ref<VTeamManager> self(this);
    _teamManager->UpdateAndSubscribeReactive(
        *_selectedTeamContainer, _teamSlots, [self](VPreviewSelectedPet* preview, const SubclassTeam& slot) {
            return self ? self->ConnectSlot(preview, slot) : rx::Disposable::Empty();
        });
    // The binder names a new preview after its slot only once connected; the stage
    // positions follow the names.
    for (VPreviewSelectedPet* preview : SlotPreviews()) preview->OnChangeSlotCraeatures();
}

// The returned disposable takes the click listener off again when the binder lets go of the slot.
// The slot's index is looked up at the press and not captured here, since places can shift as the
// collection changes.
rx::Disposable VTeamManager::ConnectSlot(VPreviewSelectedPet* preview, const SubclassTeam& slot) {
    preview->Setup(slot);
    engine::Button* button = preview->Button();
    if (!button) return rx::Disposable::Empty();
    const engine::Ref<VPreviewSelectedPet> previewRef(preview);
    const auto id = button->onClick().AddListener(engine::WhileAlive(this, [previewRef](VTeamManager& me) {
        if (previewRef) me.TeamItemViewPressedHandle(me.SlotIndexOf(previewRef.Get()));
    }));
    const engine::Ref<engine::Button> buttonRef(button);
    return rx::Disposable::Create([buttonRef, id] {
        // The button may already be destroyed by the time this runs.
        if (buttonRef) buttonRef->onClick().RemoveListener(id);
    });
}

// Gives -1 for a preview that is not linked, which TeamItemViewPressedHandle turns away with its
// range check.
int VTeamManager::SlotIndexOf(const VPreviewSelectedPet* preview) const {
    if (!_teamManager) return -1;
    const auto& links = _teamManager->Links();
    for (std::size_t i = 0; i < links.size(); ++i)
        if (links[i]->View() == preview) return static_cast<int>(i);
    return -1;
}

bool VTeamManager::IsHeldBySlot(const std::string& creatureId) const {
    // A locked or mission slot may name a creature of the same id; the cell stands for the
    // player's own.
    return std::any_of(_teamSlots.begin(), _teamSlots.end(), [&](const SubclassTeam& slot) {
        return slot.My && !slot.Locked && slot.CreatureId == creatureId;
    });
}

// Only the player's own unlocked slots have to be filled: one locked slot, one mission slot and
// one own slot with a creature make a full team. With no slots at all the team counts as full. The
// event is raised on each check that finds the team full, not just on the change to full.
void VTeamManager::CheckFullTeamForApply() {
    const bool full = std::all_of(_teamSlots.begin(), _teamSlots.end(), [](const SubclassTeam& slot) {
        return slot.Locked || !slot.My || !slot.CreatureId.empty();
    });
    if (_inBattleButton) _inBattleButton->SetInteractableVisually(full);
    if (full) OnTeamIsFull.Raise();
}

void VTeamManager::ItemViewPressedHandle(CreatureListItemToggle* cell) {
    // Set while a refused change is being undone, so that flipping the cell back does not raise
    // OnClickPet again.
    if (_skipItemViewPressedHandle) return;
    const auto found =
        std::find_if(_creaturesView.begin(), _creaturesView.end(),
                     [cell](const engine::Ref<CreatureListItemToggle>& view) { return view.Get() == cell; });
    const auto position = static_cast<std::size_t>(found - _creaturesView.begin());
    // An empty cell has no creature to report.
    if (found == _creaturesView.end() || position >= _creatures.size()) return;
    // Copied, since a listener of OnClickPet could call Setup, which refills _creatures.
    const std::string petId = _creatures[position].Id;
    const engine::AliveGuard alive(this);
    const engine::Ref<CreatureListItemToggle> cellRef(cell);
    // A refused change puts the cell back the way it was, without handling it as a press.
    const auto undo = engine::WhileAlive(this, [cellRef](VTeamManager& me) {
        if (!cellRef) return;
        ListItemToggle* toggle = cellRef->ItemToggle();
        if (!toggle) return;
        const engine::AliveGuard alive(me);
        me._skipItemViewPressedHandle = true;
        toggle->SetIsSelected(!toggle->IsSelected());
        // Handlers of the toggle can run inside SetIsSelected and destroy this window, so the flag
        // is written only if it still exists.
        if (alive) me._skipItemViewPressedHandle = false;
    });
    // The answer may come at once or later, so the callback holds only undo, which tests the
    // window and the cell itself. The sound plays for either answer. A tap that selected a cell
    // and is refused leaves it unselected again.
    OnClickPet.Raise(petId, Result([undo](bool changed) {
                         InterfaceSound::Play(SWITCH_SOUND);
                         if (!changed) undo();
                     }));
    // The listeners may have changed the slots, or destroyed the window, in which case nothing
    // more is touched.
    if (alive) CheckFullTeamForApply();
}

void VTeamManager::TeamItemViewPressedHandle(int indexSlot) {
    if (!_teamManager) return;
    const auto& links = _teamManager->Links();
    if (indexSlot < 0 || indexSlot >= static_cast<int>(links.size())) return;
    // Held by value, as deselecting the cell below can lead to changes in the slots.
    const SubclassTeam slot = links[static_cast<std::size_t>(indexSlot)]->Model();
    if (slot.Locked || !slot.My || slot.CreatureId.empty()) return;
    InterfaceSound::Play(SWITCH_SOUND);
    // Bounded by both lists: without a scroll there are no cells, and with one there may be more
    // cells than creatures.
    for (std::size_t i = 0; i < _creatures.size() && i < _creaturesView.size(); ++i) {
        if (_creatures[i].Id != slot.CreatureId) continue;
        if (CreatureListItemToggle* cell = _creaturesView[i].Get())
            if (ListItemToggle* toggle = cell->ItemToggle()) toggle->SetIsSelected(false);
        return;
    }
}

// The button can still be pressed when the team is not full, as only its look changes; the press
// then explains itself with a warning.
void VTeamManager::SavePressedHandle() {
    if (_inBattleButton && _inBattleButton->InteractableVisually()) {
        OnSavePressed.Raise();
        return;
    }
    if (VWarning* warning = VWarning::Instance()) warning->ShowWithLocalization(FILL_TEAM_WARNING);
}

void VTeamManager::CancelPressedHandle() {
    OnCancelPressed.Raise();
}

void VTeamManager::OnClickTuttorial() {
    TutorialSplashes::Show();
}

// Cells that are gone stay in the list as null, so positions still match _creaturesView.
std::vector<CreatureListItemToggle*> VTeamManager::CreaturesView() const {
    std::vector<CreatureListItemToggle*> cells;
    for (const auto& cell : _creaturesView) cells.push_back(cell.Get());
    return cells;
}

// Links without a view are left out, so a position here need not equal the slot's index;
// SlotIndexOf gives that.
std::vector<VPreviewSelectedPet*> VTeamManager::SlotPreviews() const {
    std::vector<VPreviewSelectedPet*> previews;
    if (!_teamManager) return previews;
    for (const auto& link : _teamManager->Links())
        if (VPreviewSelectedPet* view = link->View()) previews.push_back(view);
    return previews;
}

void VTeamManager::OnDestroy() {
    _subscriber.Dispose();
    _teamManager.reset();
    for (auto& [button, id] : _buttonListeners)
        if (button) button->onClick().RemoveListener(id);
    _buttonListeners.clear();
}

// Only the window's parts are visited; the slots, creatures and bindings come from Setup.
void VTeamManager::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_teamScroll", _teamScroll);
    visitor.Reference("_selectedTeamContainer", _selectedTeamContainer);
    visitor.Reference("_inBattleButton", _inBattleButton);
    visitor.Reference("_cancelButton", _cancelButton);
    visitor.Reference("_helpButton", _helpButton);
}
