#pragma once

#include <functional>
#include <optional>

// Whether the player is in a guild, as the player's cached guild says. The profile service
// installs its source here (the cached guild's id, none without a cached guild); until it
// does, the player counts as guildless. Main thread only; the source goes back to none at
// every singletons' reset.
class PlayerGuild {
public:
    static constexpr int NO_GUILD_ID = -1;

    using Source = std::function<std::optional<int>()>;

    static void SetSource(Source source);
    // A cached guild whose id is not NO_GUILD_ID.
    static bool HasGuild();
};
