#include "creatures/CTeamManager.h"

#include <algorithm>
#include <set>

#include "core/caches/CreaturesCacheService.h"
#include "creatures/VTeamManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "ui/windows/FullscreenCreator.h"
#include "ui/windows/VWindowAnimation.h"
#include "ui/windows/WindowsService.h"

namespace {

// The slots the player edits: open to the player and usable.
bool IsPlayersSlot(const SubclassTeam& slot) {
    return slot.My && !slot.Locked;
}

}  // namespace

CTeamManager::CTeamManager() {
    SubclassTeam free;
    free.My = true;
    _teamRulePvp.assign(PVP_TEAM_SIZE, free);
}

void CTeamManager::Setup(const SubclassMissions& mission) {
    _mission = mission;
    SetupTeam(mission.Team, CreaturesCacheService::GetPvETeamCache(&mission));
}

void CTeamManager::ShowPvpCopy(CTeamManager& teamTemplate, engine::Transform* container, rx::Disposable end,
                               Result chosen) {
    CTeamManager* copy = FullscreenCreator::Create(&teamTemplate, container);
    // Also a copy that goes without reporting its close ends the choice.
    rx::AddTo(end, *copy);
    copy->CloseCallback = [end, chosen = std::move(chosen)](bool cancelled) {
        end.Dispose();
        chosen(cancelled);
    };
    copy->SetupPvp();
    copy->gameObject()->SetActive(false);
    WindowsService::Instance().ShowWindow(copy->gameObject(), WindowsService::FIRST_LEVEL, false, "", false);
}

bool CTeamManager::IsWholeTeam(const std::vector<std::string>& team) {
    return !team.empty() &&
           std::none_of(team.begin(), team.end(), [](const std::string& id) { return id.empty(); });
}

void CTeamManager::SetupPvp() {
    _mission.reset();
    SetupTeam(_teamRulePvp, CreaturesCacheService::GetPvpTeamCache());
}

void CTeamManager::SetupTeam(const std::vector<SubclassTeam>& teamRule,
                             const std::vector<std::string>& lastTeam) {
    _avaliableCreatures = CreaturesCacheService::Instance().CreaturesCache;
    // Presets leave the list before the saved team is placed, so that no saved entry can
    // put a preset's creature into a second slot.
    for (const SubclassTeam& rule : teamRule)
        if (rule.My && !rule.CreatureId.empty()) _avaliableCreatures.Remove(rule.CreatureId);

    std::set<std::string> placed;
    const int count = static_cast<int>(teamRule.size());
    for (int i = 0; i < count; ++i) {
        const SubclassTeam& rule = teamRule[static_cast<std::size_t>(i)];
        SubclassTeam slot;
        slot.CreatureId = rule.CreatureId;
        slot.Locked = rule.Locked;
        slot.My = rule.My;
        slot.EvolutionLevel = rule.EvolutionLevel;
        slot.GradeLevel = rule.GradeLevel;
        if (rule.My && !rule.CreatureId.empty()) {
            // A preset: the rule's creature stands fixed in the slot.
            slot.My = false;
        } else if (IsPlayersSlot(rule) && i < static_cast<int>(lastTeam.size())) {
            // Only a creature still owned, and once: saved data may be older than the roster.
            const std::string& saved = lastTeam[static_cast<std::size_t>(i)];
            if (_avaliableCreatures.ContainsKey(saved) && placed.insert(saved).second) {
                const SubclassCreaturesTownInfo& creature = _avaliableCreatures.Get(saved);
                slot.CreatureId = creature.Id;
                slot.EvolutionLevel = creature.Evolution.Level;
                slot.GradeLevel = creature.Level;
            }
        }
        if (i < _temporaryTeamSlots.Count())
            _temporaryTeamSlots.SetItem(i, slot);
        else
            _temporaryTeamSlots.Add(slot);
    }
    while (_temporaryTeamSlots.Count() > count) _temporaryTeamSlots.RemoveAt(_temporaryTeamSlots.Count() - 1);

    _viewSubscriptions.Clear();
    VTeamManager* view = _view.Get();
    if (!view) return;
    const engine::AliveGuard alive(this);
    view->Setup(_temporaryTeamSlots, _avaliableCreatures);
    // The view's full-team event may have closed the window.
    if (!alive || !_view) return;
    _savePressed = view->OnSavePressed.Add(engine::WhileAlive(this, &CTeamManager::SavePressedHandle));
    _cancelPressed = view->OnCancelPressed.Add(engine::WhileAlive(this, &CTeamManager::CancelPressedHandle));
    _viewSubscriptions.Add(_savePressed);
    _viewSubscriptions.Add(_cancelPressed);
    _viewSubscriptions.Add(view->OnClickPet.Add(engine::WhileAlive(this, &CTeamManager::AddPetToTeam)));
}

void CTeamManager::AddPetToTeam(const std::string& petId, const Result& callback) {
    // A copy: the write-backs below redraw the slots while the walk goes on.
    const std::vector<SubclassTeam> slots = _temporaryTeamSlots.Items();
    int target = -1;
    for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
        SubclassTeam slot = slots[static_cast<std::size_t>(i)];
        if (!IsPlayersSlot(slot)) continue;
        if (slot.CreatureId.empty()) {
            if (target < 0) target = i;
            continue;
        }
        if (slot.CreatureId == petId) {
            slot.CreatureId.clear();
            _temporaryTeamSlots.SetItem(i, slot);
            if (callback) callback(true);
            return;
        }
    }
    if (target < 0 || !_avaliableCreatures.ContainsKey(petId)) {
        if (callback) callback(false);
        return;
    }
    SubclassTeam slot = slots[static_cast<std::size_t>(target)];
    slot.CreatureId = _avaliableCreatures.Get(petId).Id;
    _temporaryTeamSlots.SetItem(target, slot);
    if (callback) callback(true);
}

void CTeamManager::SavePressedHandle() {
    if (_finishing) return;
    std::vector<std::string> team;
    for (const SubclassTeam& slot : _temporaryTeamSlots) team.push_back(slot.CreatureId);
    CreaturesCacheService::SaveTeamCache(_mission ? &*_mission : nullptr, team);
    _savePressed.Dispose();
    Finish(false);
}

void CTeamManager::CancelPressedHandle() {
    if (_finishing) return;
    _cancelPressed.Dispose();
    Finish(true);
}

void CTeamManager::Finish(bool cancelled) {
    // The first result is the one reported: a cancel during the close after a save is not.
    _finishing = true;
    auto* animation = GetComponent<VWindowAnimation>();
    if (!animation) {
        const engine::Ref<engine::GameObject> window(gameObject());
        ReportClose(cancelled);
        if (window) Destroy(window.Get());
        return;
    }
    _closed = animation->OnClosed().Add(engine::WhileAlive(this, [cancelled](CTeamManager& me) {
        me.ReportClose(cancelled);
    }));
    animation->CloseHandle();
}

void CTeamManager::ReportClose(bool cancelled) {
    _closed.Dispose();
    // A copy: the callback may replace itself or destroy the window, which clears it.
    const Result callback = CloseCallback;
    if (callback) callback(cancelled);
}

void CTeamManager::OnDestroy() {
    _viewSubscriptions.Dispose();
    _closed.Dispose();
    CloseCallback = [](bool) {};
}

void CTeamManager::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_view", _view);
}
