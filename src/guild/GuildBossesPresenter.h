#pragma once

#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "net/api/SubclassBosses.h"
#include "rx/CompositeDisposable.h"
#include "ui/widgets/PendingAction.h"

class CTeamManager;
class GuildPresenter;
class VBossElement;
class VBossTab;

// The guild window's bosses tab: the guild's bosses with their rewards and the time left
// until the daily reset, the start of a boss battle after the team is chosen, and the paid
// reset of a boss beaten today. The list is asked once per showing of the window (the
// window's SkipRequests::Bosses) and the last one is shown at once on every set-up.
class GuildBossesPresenter : public engine::MonoBehaviour {
public:
    static constexpr const char* NO_MORE_ITEM_KEY = "err_msg_no_more_item";
    static constexpr const char* NO_MORE_GOLD_KEY = "err_msg_no_more_gold";
    static constexpr const char* BATTLE_SCENE = "Battle";
    static constexpr const char* MUSIC_FADE_OUT = "KestromAudio / MusicFadeOut";
    static constexpr const char* WINDOWS_CONTAINER = "Windows Container";

    void Configure(GuildPresenter* window, VBossTab* bossTab, CTeamManager* teamManagerTemplate);

    void SetupBossTab();
    // The reset time is seconds since 1970 UTC; 0 shows no time.
    void RefreshBosses(const std::vector<SubclassBosses>& bosses, double resetTime);
    // Chooses the team, then starts the boss's battle.
    void InBossBattleHandle(int bossId);

    const std::vector<SubclassBosses>& LastBosses() const { return _lastBossesFromResponse; }

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void FillRow(VBossElement& row, const SubclassBosses& boss);
    void TeamChosen(int bossId, bool cancelled);
    void ResetBoss(const SubclassBosses& boss);
    void SendReset(const SubclassBosses& boss);

    engine::Ref<GuildPresenter> _window;
    engine::Ref<VBossTab> _bossTab;
    engine::Ref<CTeamManager> _teamManagerTemplate;
    engine::Ref<engine::Transform> _windowsContainer;
    std::vector<SubclassBosses> _lastBossesFromResponse;
    // Held as read: a 32-bit float would put a reset off by up to a minute.
    double _lastBossResetTime = 0.0;
    rx::CompositeDisposable _guildBossListSubscribeDispose;
    rx::CompositeDisposable _guildBossListElementsSubscribeDispose;
    // One team choice at a time.
    PendingAction _choosing;
};
