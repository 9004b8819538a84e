#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Singleton.h"
#include "net/api/GuildsGetGuildInfoResponse.h"
#include "net/api/ProfileEventsResponse.h"
#include "net/api/ProfileGetInfoResponse.h"
#include "net/api/ProfileIsDebugResponse.h"
#include "net/api/SubclassReward.h"
#include "rx/CompositeDisposable.h"
#include "rx/Event.h"

// The player-level data several screens share, and the player topic's pushes handed to
// the caches they concern (mail, quests and achievements, creatures, map) or, for a guild
// change, a re-read of the profile announced through OnGuildUpdated. Lives for the
// process; main thread only.
class ProfileService : public engine::Singleton<ProfileService> {
public:
    static constexpr const char* PLAYER_TOPIC_PREFIX = "player.";
    static constexpr const char* GUILD_CHANGES_LOG = "GUILD_CHANGES Level: {0} -> {1}";
    static constexpr const char* LISTENING_ENDED_LOG =
        "[ProfileService] The player topic ended with its connection: {0}";

    std::optional<ProfileGetInfoResponse> ProfileCache;
    std::optional<ProfileIsDebugResponse> UserInformation;
    std::optional<GuildsGetGuildInfoResponse> GuildCache;
    std::optional<std::vector<SubclassReward>> RewardAfterLastEscapeBattle;
    bool WinAfterLastEscapeBattle = false;

    // Raised after a guild change was applied: true when the guild level changed.
    const rx::Event<bool>& OnGuildUpdated() const { return _onGuildUpdated; }

    // Listens to "player." + the user id on the current main-server connection. It never
    // unsubscribes: a listening ends with its connection (logged, not shown). A failing
    // subscription or event stream on a live connection goes to the error window once and
    // ends that listening.
    void Subscribe();
    // Applies one event by its "type" (exact, case-sensitive); other types are ignored.
    void ProcessProfileEvent(const ProfileEventsResponse& response);

    std::string GetNick() const;
    std::string GetNick(const std::string& nick) const;

    ~ProfileService();

private:
    friend class engine::Singleton<ProfileService>;
    ProfileService() = default;

    void GuildChange(const ProfileEventsResponse& response);

    rx::Event<bool> _onGuildUpdated;
    rx::CompositeDisposable _listenings;
    rx::CompositeDisposable _requests;
};
