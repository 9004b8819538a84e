/*
 * Rewrites a guild record to reflect role calls made earlier on the connection, without storing
 * the guild itself. Apply records the latest outcome per uid, and Shape later lays those outcomes
 * over whatever guild object it is given. PlayerRank does no overlaying: it reads the record as it
 * stands, so Shape has to run on it first for changes to show.
 */
#include "devserver/GuildRoster.h"

namespace devserver {

namespace json = boost::json;

namespace {

constexpr std::string_view Kick = "guilds.guild_kick";
constexpr std::string_view SetMaster = "guilds.guild_role_set_master";
constexpr std::string_view SetOfficer = "guilds.guild_role_set_officer";
constexpr std::string_view SetMember = "guilds.guild_role_set_member";

std::optional<std::int64_t> IntOf(const json::object& entry, std::string_view key) {
    const json::value* value = entry.if_contains(key);
    // A number stored as a double or an unsigned value counts as absent, the same as a missing
    // key.
    if (!value || !value->is_int64()) return std::nullopt;
    return value->get_int64();
}

}  // namespace

bool GuildRoster::IsRoleCall(std::string_view procedure) {
    return procedure == Kick || procedure == SetMaster || procedure == SetOfficer || procedure == SetMember;
}

void GuildRoster::Apply(std::string_view procedure, std::int64_t memberUid) {
    if (procedure == Kick) {
        _ranks[memberUid] = std::nullopt;
    } else if (procedure == SetOfficer) {
        _ranks[memberUid] = OFFICER;
    } else if (procedure == SetMember) {
        _ranks[memberUid] = MEMBER;
    } else if (procedure == SetMaster) {
        _ranks[memberUid] = MASTER;
        // Handing over touches two entries, so that the guild does not end up with two masters.
        _ranks[_player] = OFFICER;
    }
}

void GuildRoster::Shape(json::object& guild) const {
    json::value* list = guild.if_contains("guild_members_list");
    if (!list || !list->is_array()) return;
    json::array kept;
    std::int64_t members = 0;
    for (json::value& value : list->get_array()) {
        if (!value.is_object()) {
            kept.push_back(std::move(value));
            continue;
        }
        json::object& entry = value.get_object();
        const std::optional<std::int64_t> uid = IntOf(entry, "uid");
        std::optional<std::int64_t> rank = IntOf(entry, "guild_rank_id");
        // The player placed at the master's place, the fixture's master made a member.
        if (_master && uid && rank) {
            if (*uid == _player)
                rank = MASTER;
            else if (*rank == MASTER)
                rank = MEMBER;
        }
        // Looked up after the master switch so that a recorded change wins. With player 42 as
        // master by the switch, handing over to 7 records 7 as 1 and 42 as 5; here 42, just set to
        // 1, becomes 5.
        if (const auto changed = uid ? _ranks.find(*uid) : _ranks.end(); changed != _ranks.end()) {
            if (!changed->second) continue;
            rank = changed->second;
        }
        if (rank) entry["guild_rank_id"] = *rank;
        // An entry without a rank is counted too, since an empty optional differs from REQUEST.
        if (rank != REQUEST) ++members;
        kept.push_back(std::move(value));
    }
    *list = std::move(kept);
    if (Changed()) guild["guild_members_count"] = members;
}

std::optional<std::int64_t> GuildRoster::PlayerRank(const json::object& guild) const {
    const json::value* list = guild.if_contains("guild_members_list");
    if (!list || !list->is_array()) return std::nullopt;
    for (const json::value& value : list->get_array())
        if (value.is_object() && IntOf(value.get_object(), "uid") == _player)
            return IntOf(value.get_object(), "guild_rank_id");
    return std::nullopt;
}

}  // namespace devserver
