/*
 * Holds compile-time texts and numbers grouped by the kind of field they are compared with, and
 * keeps no state. The one piece of logic is the rarity ranking, where IsAtMost walks RarityOrder
 * from its start. All text groups share the type std::string_view and some share texts, such as
 * "common", "unique" and "death", so the compiler cannot notice a constant taken from the wrong
 * group. Comparison is exact, including case.
 */
#pragma once

#include <array>
#include <string_view>

// The server's enumerated values as they travel on the wire; features compare record
// fields with these, so every text here is an exact wire value.
struct ServerConstants {
    static constexpr std::string_view DEFAULT_NICK_LOCALIZE_KEY = "default_nick_localize";
    static constexpr int NO_GUILD_ID = -1;

    struct Items {
        static constexpr std::string_view GUILD_POINTS = "guild_points";
        static constexpr std::string_view GOLD = "gold";
        static constexpr std::string_view CRYSTAL = "crystal";
    };

    // Rank comes from the position in RarityOrder, not from the constants themselves. For the
    // limit "rare", "magic" is met first and passes, while for "epic" the walk meets "rare" first
    // and fails. A new rarity needs a constant, a place in the array and a larger array size;
    // without the place it counts as unknown and is never within a limit. A size larger than the
    // list would pad the array with empty texts that take part in the walk.
    struct RarityType {
        static constexpr std::string_view COMMON = "common";
        static constexpr std::string_view UNCOMMON = "uncommon";
        static constexpr std::string_view MAGIC = "magic";
        static constexpr std::string_view RARE = "rare";
        static constexpr std::string_view EPIC = "epic";
        static constexpr std::string_view UNIQUE = "unique";
        static constexpr std::string_view LEGENDARY = "legendary";

        // Lowest to highest.
        static constexpr std::array<std::string_view, 7> RarityOrder = {COMMON, UNCOMMON, MAGIC,    RARE,
                                                                        EPIC,   UNIQUE,   LEGENDARY};

        // Whether `rarity` ranks at or below `limit`. A rarity outside the order is never
        // within a limit; a limit outside the order admits every known rarity.
        static bool IsAtMost(std::string_view rarity, std::string_view limit);
    };

    // AIR, EARTH, FIRE, WATER and DEATH have the same texts as their namesakes in
    // AbilityDamageType, so a tag and a damage type of one element compare equal.
    struct ItemTags {
        static constexpr std::string_view NONE = "none";
        static constexpr std::string_view ITEM = "item";
        static constexpr std::string_view SCROLL = "scroll";
        static constexpr std::string_view WEAR = "wear";
        static constexpr std::string_view UPGRADE_ITEM = "upgrade_item";
        static constexpr std::string_view CURRENCY = "currency";
        static constexpr std::string_view AIR = "air";
        static constexpr std::string_view EARTH = "earth";
        static constexpr std::string_view FIRE = "fire";
        static constexpr std::string_view WATER = "water";
        static constexpr std::string_view DEATH = "death";
        // The identifier and the text differ here. Records are matched by "pet_soul", so bringing
        // the text in line with the identifier would stop them from matching.
        static constexpr std::string_view VEXMORITE = "pet_soul";
        static constexpr std::string_view RESOURCE = "resource";
        static constexpr std::string_view PART = "part";
    };

    struct QuestType {
        static constexpr std::string_view ALL = "all";
        static constexpr std::string_view ACHIEVEMENT = "achievement";
        static constexpr std::string_view DAILY = "daily";
        static constexpr std::string_view MISSION = "mission";
        static constexpr std::string_view ORDER = "order";
    };

    struct ProfileEvents {
        static constexpr std::string_view MAIL_CHANGES = "MailChanges";
        static constexpr std::string_view ACHIEVEMENTS_CHANGES = "AchievementsChanges";
        static constexpr std::string_view QUESTS_CHANGES = "QuestsChanges";
        static constexpr std::string_view CREATURES_ADD = "CreaturesAdd";
        static constexpr std::string_view MAP_CHANGES = "MapChanges";
        // Written in lower case with an underscore and in the singular, unlike the other five
        // events. The spelling has to stay, since a topic or field is matched character by
        // character.
        static constexpr std::string_view GUILD_CHANGES = "guild_change";
    };

    struct DialogType {
        static constexpr std::string_view START = "start";
        static constexpr std::string_view FINISH = "finish";
        static constexpr std::string_view WIN = "win";
    };

    struct BattleTypes {
        static constexpr std::string_view ARENA = "arena";
        static constexpr std::string_view GUILD_BOSS = "guild_boss";
    };

    struct AbilityDamageType {
        // This group's text is "no", whereas ItemTags::NONE is "none"; the two are not
        // interchangeable.
        static constexpr std::string_view NO = "no";
        static constexpr std::string_view DEATH = "death";
        static constexpr std::string_view EARTH = "earth";
        static constexpr std::string_view FIRE = "fire";
        static constexpr std::string_view AIR = "air";
        static constexpr std::string_view WATER = "water";
        static constexpr std::string_view PHYSICAL = "physical";
        // "light" below is a prefix of this text, so the two values are told apart only by
        // comparing whole texts, not beginnings.
        static constexpr std::string_view LIGHTING = "lighting";
        static constexpr std::string_view LIGHT = "light";
        static constexpr std::string_view DARK = "dark";
    };

    struct EffectCategory {
        static constexpr std::string_view COMPLEX = "complex";
        static constexpr std::string_view SIMPLE = "simple";
        static constexpr std::string_view TALENT = "talent";
    };

    struct BonusTypes {
        static constexpr std::string_view SUM = "sum";
        static constexpr std::string_view MAX = "max";
        static constexpr std::string_view ENABLE = "enable";
    };

    struct DailyRewardsFlag {
        // An ordinary day carries the empty text, not a missing member.
        static constexpr std::string_view NORMAL = "";
        static constexpr std::string_view VIP = "vip";
        static constexpr std::string_view UNIQUE = "unique";
    };

    struct ChestsType {
        // Equal in text to RarityType::COMMON but a separate set of values; use the constant of
        // the group that the field belongs to, so that either set can change alone.
        static constexpr std::string_view COMMON = "common";
        static constexpr std::string_view PREMIUM = "premium";
    };

    // Lower numbers stand for higher ranks, and the values have gaps, so they cannot serve as
    // array positions. A test for rank at most OFFICER accepts 1 and 5 and refuses 10. A test for
    // at most MEMBER also leaves out the 999 of a pending request, while a test for at least
    // MEMBER would let it in.
    struct GuildRankId {
        static constexpr int ADMIN = 1;
        static constexpr int OFFICER = 5;
        static constexpr int MEMBER = 10;
        // A player whose join request waits for approval; not yet a member.
        static constexpr int REQUEST = 999;
    };

    // The numbers in the identifiers are not consecutive: Q8 is followed by Q15, Q16 and Q41. They
    // cannot be used as a running index, and the digits inside the texts are unrelated to them, as
    // in Q5 with "winning_with_2_pets".
    struct QuestNameForTutorials {
        static constexpr std::string_view Q0 = "wearing_item";
        static constexpr std::string_view Q1 = "winning_with_item";
        static constexpr std::string_view Q2 = "upgrading_talent";
        static constexpr std::string_view Q3 = "helping_ice_fairy";
        static constexpr std::string_view Q4 = "buying_ice_fairy";
        static constexpr std::string_view Q5 = "winning_with_2_pets";
        static constexpr std::string_view Q6 = "completing_daily_quests";
        static constexpr std::string_view Q7 = "helping_stone_golem";
        static constexpr std::string_view Q8 = "participation_1_pvp";
        static constexpr std::string_view Q15 = "winning_with_upgraded_3_pets";
        static constexpr std::string_view Q16 = "participation_3_pvp";
        static constexpr std::string_view Q41 = "winning_live_darkness";
        // The text shares no word with the identifier, so search for "goblin_axe" when tracing
        // this value in server data.
        static constexpr std::string_view DAILY_CHEST = "goblin_axe";
    };
};
