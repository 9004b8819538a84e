#pragma once

#include <optional>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "net/api/SubclassMissions.h"
#include "rx/CompositeDisposable.h"
#include "rx/Disposable.h"
#include "ui/widgets/PendingAction.h"

class CTeamManager;
class MarkerInformation;

// The mission window's controller: the mission's battle entered with the team saved for
// it ("profile.map.battle_enter", then the battle scene), team selection first when the
// mission's rule leaves a slot to fill, and the debug win for debug profiles. One battle
// entry or team selection at a time: a press while one is on its way does nothing.
class MarkerInformationPresenter : public engine::MonoBehaviour {
public:
    static constexpr const char* BATTLE_SCENE = "Battle";
    static constexpr const char* MUSIC_FADE_OUT = "KestromAudio / MusicFadeOut";

    void Setup(const SubclassMissions& mission);
    void BattlePressedHandle();
    void TeamManagerPressedHandle();
    void WinPressedHandle();

    MarkerInformation* View();
    const std::optional<SubclassMissions>& Mission() const { return _mission; }

    void Visit(engine::Visitor& visitor) override;

protected:
    void OnDestroy() override;

private:
    // `end` ends the pending action: when the entry fails; a success leaves the map.
    void EnterBattle(const SubclassMissions& mission, rx::Disposable end);

    std::optional<SubclassMissions> _mission;
    engine::Ref<MarkerInformation> _view;
    engine::Ref<CTeamManager> _teamManagerTemplate;
    rx::CompositeDisposable _setupDisposables;
    PendingAction _action;
};
