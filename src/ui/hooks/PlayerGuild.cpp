/*
 * Asks the installed source afresh on each query, so a change of guild shows at once.
 */
#include "ui/hooks/PlayerGuild.h"

#include "engine/core/Singletons.h"

namespace {

struct GuildState {
    PlayerGuild::Source source;
};

}  // namespace

void PlayerGuild::SetSource(Source source) {
    engine::ResettableState<GuildState>().source = std::move(source);
}

bool PlayerGuild::HasGuild() {
    const Source source = engine::ResettableState<GuildState>().source;
    if (!source) return false;
    const std::optional<int> guildId = source();
    // An absent id and NO_GUILD_ID both mean guildless.
    return guildId && *guildId != NO_GUILD_ID;
}
