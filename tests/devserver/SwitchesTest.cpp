/*
 * Checks the lookup from an option's name to the switch it controls. A table pairs each name with
 * a pointer to a member of Switches; for every row a fresh object is changed through the pointer
 * Flag() returns, and then all the listed members are read back. A new option needs a row here to
 * be covered.
 */
#include "devserver/Switches.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using devserver::Switches;

// The option names the command line and the battle scripts use, each turning on its own
// switch and no other.
TEST(SwitchesTest, EachOptionNameTurnsOnItsOwnSwitchOnly) {
    struct Case {
        const char* name;
        // A pointer to member names the field without an object, so one row can be checked against
        // any Switches instance.
        bool Switches::*flag;
    };
    const std::vector<Case> cases = {
        {"maintenance", &Switches::Maintenance},
        {"outdated", &Switches::OutdatedVersion},
        {"refuse-ticket", &Switches::RefuseTicket},
        {"battle", &Switches::BattleInProgress},
        {"refuse-battle", &Switches::RefuseBattleJoin},
        {"hold-arena-queue", &Switches::HoldArenaQueue},
        {"refuse-skill", &Switches::RefuseSkill},
        {"restart-atom-first", &Switches::RestartAtomFirst},
        {"surrender", &Switches::OpponentSurrenders},
        {"refuse-unsubscribe", &Switches::RefuseBattleUnsubscribe},
        {"silent", &Switches::Silent},
        {"barrack-unlocked", &Switches::BarrackUnlocked},
        {"guild-member", &Switches::GuildMember},
        {"short-batch", &Switches::ShortBatch},
        {"refuse-profile-info", &Switches::RefuseProfileInfo},
        {"refuse-purchase", &Switches::RefusePurchase},
        {"refuse-upgrade", &Switches::RefuseUpgrade},
        {"refuse-midas", &Switches::RefuseMidas},
        {"refuse-guild-join", &Switches::RefuseGuildJoin},
        {"refuse-guild-create", &Switches::RefuseGuildCreate},
        {"guild-master", &Switches::GuildMaster},
        {"refuse-guild-role", &Switches::RefuseGuildRole},
        {"refuse-guild-boss", &Switches::RefuseGuildBoss},
        {"debug-profile", &Switches::DebugProfile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Switches switches;
        bool* flag = switches.Flag(c.name);
        ASSERT_NE(flag, nullptr);
        *flag = true;
        // Comparing the member pointers gives true for the row under test and false for the rest.
        // This also relies on the listed switches being off in a new object.
        for (const Case& other : cases) EXPECT_EQ(switches.*other.flag, other.flag == c.flag) << other.name;
    }
    // Names match exactly: no leading dashes, no capitals. The last two names have no on/off
    // switch behind them, so they give null like an unknown one.
    for (const char* none : {"", "--battle", "Battle", "drop-after-calls", "unanswered"})
        EXPECT_EQ(Switches{}.Flag(none), nullptr) << none;
}

}  // namespace
