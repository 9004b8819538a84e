#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace devserver {

// Misbehaviours the server can be told to show, for tests and for trying the client by
// hand. All off by default.
struct Switches {
    // The client-version document says the game is in maintenance.
    bool Maintenance = false;
    // The client-version document lists no client version, so every client is outdated.
    bool OutdatedVersion = false;
    // Every ticket is refused with an ABORT.
    bool RefuseTicket = false;
    // "profile.player_status" reports a battle in progress, and "battle.battle_on_connect"
    // has the player's own side entered already.
    bool BattleInProgress = false;
    // "battle.battle_on_connect" is refused with a message for the player (code 2).
    bool RefuseBattleJoin = false;
    // The random arena queue finds nobody: it waits until the player leaves it.
    bool HoldArenaQueue = false;
    // The battle scripts' steps "when" "refuse-skill" apply: in b-1001 the player's first
    // skill use is refused with a message for the player and the unchanged controls come again.
    bool RefuseSkill = false;
    // A scripted battle's restart batches go out before the answer to "battle.restart"
    // (else after it).
    bool RestartAtomFirst = false;
    // The battle scripts' steps "when" "surrender" apply and those "unless" it do not: in
    // b-1001 the opponent surrenders after the player's first turn.
    bool OpponentSurrenders = false;
    // The first unsubscribe from a battle's topic on each connection is refused (the
    // subscription stays); later ones are answered.
    bool RefuseBattleUnsubscribe = false;
    // Calls are read and never answered.
    bool Silent = false;
    // "profile.get_client_data" has "QuestsTutorialManager.OnTownGoToBarrack" set: the
    // barrack tutorial has run, so the town leaves the barrack open.
    bool BarrackUnlocked = false;
    // The player is a member (rank 10) of the guild "guilds.get_guild_info" describes, and
    // "chat.get_chats" lists that guild's chat, whose topic gets a guild message right after
    // the client subscribes to it (data/topics); without it "profile.get_info" says no guild,
    // the chat list is empty and the guild info is refused.
    bool GuildMember = false;
    // "profile.shop.buy_item" is refused with a message for the player (code 2).
    bool RefusePurchase = false;
    // "profile.set_profile_info" is refused with a message for the player (code 2), as for a
    // nick that is taken.
    bool RefuseProfileInfo = false;
    // "profile.town.upgrade_building" is refused with a message for the player (code 2).
    bool RefuseUpgrade = false;
    // "profile.items.midas" (a spin of the gold-exchange wheel) is refused with a message for
    // the player (code 2).
    bool RefuseMidas = false;
    // "guilds.guild_member_join" is refused with a message for the player (code 2).
    bool RefuseGuildJoin = false;
    // "guilds.guild_create" is refused with a message for the player (code 2), as for a name
    // taken meanwhile.
    bool RefuseGuildCreate = false;
    // As GuildMember, with the player as the guild's master (rank 1) and the fixture guild's
    // master as a plain member.
    bool GuildMaster = false;
    // The guild's role calls (expelling, handing over, making and unmaking officers, answering
    // join requests) are refused with a message for the player (code 2).
    bool RefuseGuildRole = false;
    // "profile.guild.start_boss_battle" is refused with a message for the player (code 2).
    bool RefuseGuildBoss = false;
    // "profile.is_debug" says the profile is a debug one: the client gets the debug options.
    bool DebugProfile = false;
    // Every batch answer lacks its last entry.
    bool ShortBatch = false;
    // Calls of this procedure (short name), and batches holding one, are read and never
    // answered.
    std::optional<std::string> Unanswered;
    // The TCP connection is dropped once this many calls have arrived on it (0: right
    // after the WELCOME).
    std::optional<int> DropAfterCalls;

    // A boolean switch by its option name without the dashes ("refuse-skill"), as the
    // command line and the battle scripts name it; null for a name that is none.
    bool* Flag(std::string_view name);
    const bool* Flag(std::string_view name) const { return const_cast<Switches*>(this)->Flag(name); }
};

}  // namespace devserver
