/*
 * Picks the controls in order: the viewer's own entry gets none, then the viewer's rank is matched
 * against the target's, and whatever fits no rule gets none.
 */
#include "guild/GuildPermissions.h"

#include "net/ServerConstants.h"

GuildPermissions::Controls GuildPermissions::For(int viewerRank, int viewerUid, int targetRank,
                                                 int targetUid) {
    using Rank = ServerConstants::GuildRankId;
    if (targetUid == viewerUid) return {};
    if (viewerRank == Rank::ADMIN) return {true, targetRank != Rank::REQUEST};
    if (viewerRank == Rank::OFFICER && (targetRank == Rank::MEMBER || targetRank == Rank::REQUEST))
        return {true, false};
    return {};
}
