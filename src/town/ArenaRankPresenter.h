#pragma once

#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "net/api/LeaderboardTopResponse.h"
#include "rx/CompositeDisposable.h"
#include "rx/SerialDisposable.h"
#include "ui/text/VLocalizationText.h"
#include "ui/widgets/PendingAction.h"

class CTeamManager;
class PvPSearching;
class VArenaTakeReward;

// The statue's window, the arena tournament: each time it is shown it asks for the
// leaderboard and shows the top players, the player's own level, position and nick, the
// time left and the rewards; a reward of the previous tournament opens the take-reward
// window over it and is credited once that window has closed. The fight button chooses the
// team and then starts the random arena search.
class ArenaRankPresenter : public engine::MonoBehaviour {
public:
    // The window's object name, the parent the take-reward window opens over.
    static constexpr const char* WINDOW_NAME = "ArenaRank";

    // Bound to the fight button.
    void InBattleHandle();

    struct Parts {
        engine::Transform* RankGrid = nullptr;
        CTeamManager* TeamManagerTemplate = nullptr;
        PvPSearching* PvpSearchingTemplate = nullptr;
        engine::Transform* BonusContainer = nullptr;
        engine::Transform* RewardContainer = nullptr;
        engine::Text* Timer = nullptr;
        engine::Text* YourLevel = nullptr;
        engine::Text* YourPosition = nullptr;
        engine::Text* YourNick = nullptr;
        VLocalizationText* Title = nullptr;
        VArenaTakeReward* TakeRewardWindow = nullptr;
    };
    void Configure(const Parts& parts);
    // The team selection the fight copies; the town's other windows copy it too.
    CTeamManager* TeamManagerTemplate() const { return _teamManagerTemplate.Get(); }
    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Refresh();
    void Show(const LeaderboardTopResponse& answer);
    void ShowPrevTournamentReward(const std::vector<SubclassReward>& reward);
    void TeamChosen(bool cancelled);

    engine::Ref<engine::Transform> _rankGrid;
    engine::Ref<CTeamManager> _teamManagerTemplate;
    engine::Ref<PvPSearching> _pvpSearchingTemplate;
    engine::Ref<engine::Transform> _bonusContainer;
    engine::Ref<engine::Transform> _rewardContainer;
    engine::Ref<engine::Text> _timer;
    engine::Ref<engine::Text> _yourLevel;
    engine::Ref<engine::Text> _yourPosition;
    engine::Ref<engine::Text> _yourNick;
    engine::Ref<VLocalizationText> _title;
    engine::Ref<VArenaTakeReward> _takeRewardWindow;
    engine::Ref<engine::Transform> _windowsContainer;
    // The take-reward window's closed-event handlers.
    rx::CompositeDisposable _disposable;
    rx::SerialDisposable _request;
    // One team choice at a time: a second press while one is open starts no second search.
    PendingAction _choosing;
};
