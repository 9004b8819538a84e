#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/collections/OrderedDictionary.h"
#include "creatures/VTeamManager.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "net/api/SubclassCreaturesTownInfo.h"
#include "net/api/SubclassMissions.h"
#include "net/api/SubclassTeam.h"
#include "rx/CompositeDisposable.h"
#include "rx/Disposable.h"
#include "rx/ReactiveCollection.h"

// The team selection window's controller. A caller copies the window, sets CloseCallback,
// calls Setup(mission) or SetupPvp() and shows the copy; the player fills the slots the
// rule leaves open and saves (the team goes to the client data under the mission's key or
// "PVP") or cancels. CloseCallback(true) reports a cancel, (false) a save, once the close
// animation has ended. The window never calls the server.
class CTeamManager : public engine::MonoBehaviour {
public:
    using Creatures = Extensions::OrderedDictionary<std::string, SubclassCreaturesTownInfo>;
    using Result = std::function<void(bool)>;
    static constexpr int PVP_TEAM_SIZE = 3;

    Result CloseCallback = [](bool) {};

    CTeamManager();

    // The mission's team rule with the team saved for the mission.
    void Setup(const SubclassMissions& mission);
    // A free team of three with the team saved as "PVP".
    void SetupPvp();
    // A copy of `teamTemplate` under `container`, shown as a window for a PvP team. `end` ends
    // with the copy however it goes; `chosen` hears the copy's close once, after `end`.
    static void ShowPvpCopy(CTeamManager& teamTemplate, engine::Transform* container, rx::Disposable end,
                            Result chosen);
    // Every slot of the team is taken.
    static bool IsWholeTeam(const std::vector<std::string>& team);
    // Takes the creature out of its slot, or puts it into the first free slot; the
    // callback says whether anything changed.
    void AddPetToTeam(const std::string& petId, const Result& callback);
    void SavePressedHandle();
    void CancelPressedHandle();

    const std::optional<SubclassMissions>& Mission() const { return _mission; }
    const rx::ReactiveCollection<SubclassTeam>& TemporaryTeamSlots() const { return _temporaryTeamSlots; }
    const Creatures& AvaliableCreatures() const { return _avaliableCreatures; }
    VTeamManager* View() const { return _view.Get(); }
    void SetView(VTeamManager* view) { _view = view; }

    void Visit(engine::Visitor& visitor) override;

protected:
    void OnDestroy() override;

private:
    void SetupTeam(const std::vector<SubclassTeam>& teamRule, const std::vector<std::string>& lastTeam);
    void Finish(bool cancelled);
    void ReportClose(bool cancelled);

    std::vector<SubclassTeam> _teamRulePvp;
    Creatures _avaliableCreatures;
    std::optional<SubclassMissions> _mission;
    rx::ReactiveCollection<SubclassTeam> _temporaryTeamSlots;
    engine::Ref<VTeamManager> _view;
    rx::CompositeDisposable _viewSubscriptions;
    rx::Disposable _savePressed;
    rx::Disposable _cancelPressed;
    rx::Disposable _closed;
    bool _finishing = false;
};
