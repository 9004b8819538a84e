#pragma once

#include <set>

#include "core/storage/NotificationState.h"
#include "engine/core/Singleton.h"
#include "rx/Disposable.h"
#include "rx/ReactiveProperty.h"

// The town hall's badges: a guild level the player has not looked at yet, and join requests
// to the player's guild not looked at yet; the town hall shows the stronger. The requests
// come from the profile service's cached guild, taken at each GuildInfoGetready (so none are
// known before the first). What was seen is kept in the player's client data. One for the
// run, made on first use; it follows the guild updates until the application quits. Main
// thread only.
class GuildNotificationService : public engine::Singleton<GuildNotificationService> {
public:
    static constexpr const char* LEVEL_LAST_SEE = "LEVEL_LAST_SEE";
    static constexpr const char* REQUESTS_SEE = "REQUESTS_SEE";

    rx::ReadOnlyReactiveProperty<NotificationState> AvailableNewLevel() const { return _availableNewLevel; }
    rx::ReadOnlyReactiveProperty<NotificationState> TownhallHaveNews() const { return _townhallHaveNews; }
    rx::ReadOnlyReactiveProperty<NotificationState> AvailableNewRequests() const {
        return _availableNewRequests;
    }

    NotificationState GetAssessmentForLevel() const;
    NotificationState GetAssessmentForRequests() const;
    NotificationState GetAssessmentForBuilding() const;

    // Takes the join requests from the cached guild and refreshes the three badges.
    void GuildInfoGetready();
    // The current guild level becomes the seen one; only the level badge is refreshed, the
    // town hall keeps its badge until the next refresh of all three.
    void SeeUpdateGuild();
    // The current requests become the seen ones (stored); the three badges are refreshed.
    void SeeRequests();

    const std::set<int>& RequestsSee() const { return _requestsSee; }
    const std::set<int>& RequestsExists() const { return _requestsExists; }

    ~GuildNotificationService();

private:
    friend class engine::Singleton<GuildNotificationService>;
    GuildNotificationService();

    void StopFollowing();

    rx::ReactiveProperty<NotificationState> _availableNewLevel{NotificationState::Nothing};
    rx::ReactiveProperty<NotificationState> _townhallHaveNews{NotificationState::Nothing};
    rx::ReactiveProperty<NotificationState> _availableNewRequests{NotificationState::Nothing};
    std::set<int> _requestsSee;
    std::set<int> _requestsExists;
    rx::Disposable _guildUpdated;
    rx::Disposable _quitting;
};
