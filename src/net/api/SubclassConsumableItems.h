#pragma once

#include "net/api/RecordFields.h"
#include "net/api/SubclassFromMissions.h"
#include "net/api/SubclassReward.h"

#include <string>
#include <vector>

// An item template; the item ids of every record refer to these.
struct SubclassConsumableItems {
    // clang-format off
    KESTROM_RECORD(SubclassConsumableItems,
        (int, Agility, "agility"),
        (int, AirResistance, "air_resistance"),
        (int, AutoDamage, "auto_damage"),
        (int, DarkResistance, "dark_resistance"),
        (std::string, Description, "description"),
        (std::string, DropDesc, "drop_desc"),
        (int, EarthResistance, "earth_resistance"),
        (int, FireResistance, "fire_resistance"),
        (std::vector<SubclassFromMissions>, FromMissions, "from_missions"),
        (int, Health, "health"),
        (std::string, Id, "id"),
        (int, Intelligence, "intelligence"),
        (int, Lifesteal, "lifesteal"),
        (int, LightResistance, "light_resistance"),
        (int, LightingResistance, "lighting_resistance"),
        (int, MagicalDamage, "magical_damage"),
        (std::string, Name, "name"),
        (int, PhysicalDamage, "physical_damage"),
        (int, PhysicalResistance, "physical_resistance"),
        (std::string, Rarity, "rarity"),
        (int, Regeneration, "regeneration"),
        (SubclassReward, Reward, "reward"),
        (int, Strength, "strength"),
        (std::vector<std::string>, Types, "types"),
        (int, WaterResistance, "water_resistance"))
    // clang-format on
};
