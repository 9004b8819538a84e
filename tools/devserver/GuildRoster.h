#pragma once

#include <boost/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string_view>

namespace devserver {

// The player's guild on one connection as the leaders' calls change it: the fixtures' guild
// with the player at the master's place when the switch says so, and every answered role
// call since. The changes are kept apart from the guild they apply to, so a test that
// answers "guilds.get_guild_info" with a guild of its own still sees them.
class GuildRoster {
public:
    static constexpr std::int64_t MASTER = 1;
    static constexpr std::int64_t OFFICER = 5;
    static constexpr std::int64_t MEMBER = 10;
    static constexpr std::int64_t REQUEST = 999;

    // "guilds.guild_kick", "guilds.guild_role_set_master", "guilds.guild_role_set_officer",
    // "guilds.guild_role_set_member" (short names).
    static bool IsRoleCall(std::string_view procedure);

    GuildRoster(std::int64_t playerUid, bool playerIsMaster) : _player(playerUid), _master(playerIsMaster) {}

    // Takes in an answered role call on the member: kicking removes the entry (a join request
    // refused), the officer and member calls set the rank (a request accepted becomes a
    // member), handing over makes the member master and the player an officer.
    void Apply(std::string_view procedure, std::int64_t memberUid);
    // The guild record with the changes made: ranks set, entries removed, the members counted
    // again once anything changed.
    void Shape(boost::json::object& guild) const;
    // The player's rank in that guild once shaped; null when the player is not listed.
    std::optional<std::int64_t> PlayerRank(const boost::json::object& guild) const;
    bool Changed() const { return !_ranks.empty(); }

private:
    std::int64_t _player;
    bool _master;
    // By uid: the new rank, or null for an entry that left.
    std::map<std::int64_t, std::optional<std::int64_t>> _ranks;
};

}  // namespace devserver
