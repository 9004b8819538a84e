/*
 * Maps option names to the boolean members they control, so the command line can set a switch and
 * scripts can test it through one table. The returned pointer refers into this object and is valid
 * only while it lives.
 */
#include "devserver/Switches.h"

namespace devserver {

bool* Switches::Flag(std::string_view name) {
    if (name == "maintenance") return &Maintenance;
    if (name == "outdated") return &OutdatedVersion;
    if (name == "refuse-ticket") return &RefuseTicket;
    if (name == "battle") return &BattleInProgress;
    if (name == "refuse-battle") return &RefuseBattleJoin;
    if (name == "hold-arena-queue") return &HoldArenaQueue;
    if (name == "refuse-skill") return &RefuseSkill;
    if (name == "restart-atom-first") return &RestartAtomFirst;
    if (name == "surrender") return &OpponentSurrenders;
    if (name == "refuse-unsubscribe") return &RefuseBattleUnsubscribe;
    if (name == "silent") return &Silent;
    if (name == "barrack-unlocked") return &BarrackUnlocked;
    if (name == "guild-member") return &GuildMember;
    if (name == "short-batch") return &ShortBatch;
    if (name == "refuse-purchase") return &RefusePurchase;
    if (name == "refuse-profile-info") return &RefuseProfileInfo;
    if (name == "refuse-upgrade") return &RefuseUpgrade;
    if (name == "refuse-midas") return &RefuseMidas;
    if (name == "refuse-guild-join") return &RefuseGuildJoin;
    if (name == "refuse-guild-create") return &RefuseGuildCreate;
    // Sets GuildMaster alone; GuildMember keeps its own value, so code interested in membership
    // has to consider both.
    if (name == "guild-master") return &GuildMaster;
    if (name == "refuse-guild-role") return &RefuseGuildRole;
    if (name == "refuse-guild-boss") return &RefuseGuildBoss;
    if (name == "debug-profile") return &DebugProfile;
    // Options that carry a value, such as "unanswered", also end here, which leaves them to the
    // caller's own parsing.
    return nullptr;
}

}  // namespace devserver
