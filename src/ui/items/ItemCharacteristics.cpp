/*
 * Turns an item's numeric fields into labelled rows and writes rows into tiles. Positive picks and
 * orders the rows; Bind has CollectionInstantiator pair each row with a child of the container and
 * fills the tile found there. The two share no state, so a caller can test the rows for emptiness
 * apart from binding them.
 */
#include "ui/items/ItemCharacteristics.h"

#include <utility>

#include "core/text/LocalizationService.h"
#include "engine/core/Transform.h"
#include "ui/binding/CollectionInstantiator.h"

std::vector<ItemCharacteristics::Row> ItemCharacteristics::Positive(const SubclassConsumableItems& item) {
    // The loop below keeps this order, so moving an entry moves its row on screen. Keys are stored
    // untranslated and looked up in Bind.
    const std::pair<const char*, int> all[] = {
        {"health_label", item.Health},
        {"physical_resistance_label", item.PhysicalResistance},
        {"magical_damage_label", item.MagicalDamage},
        {"physical_damage_label", item.PhysicalDamage},
        {"damage_label", item.AutoDamage},
        {"strength_label", item.Strength},
        {"agility_label", item.Agility},
        {"intelligence_label", item.Intelligence},
        {"air_resistance_label", item.AirResistance},
        {"earth_resistance_label", item.EarthResistance},
        {"lighting_resistance_label", item.LightingResistance},
        {"water_resistance_label", item.WaterResistance},
        {"fire_resistance_label", item.FireResistance},
        {"dark_resistance_label", item.DarkResistance},
        {"light_resistance_label", item.LightResistance},
        {"regeneration_label", item.Regeneration},
        {"lifesteal_label", item.Lifesteal},
    };
    std::vector<Row> rows;
    // Zero and negative values give no row: Health 50, Agility 0 and Strength -3 leave only
    // health_label with 50.
    for (const auto& [key, value] : all)
        if (value > 0) rows.push_back(Row{key, value});
    return rows;
}

std::vector<IItemTile*> ItemCharacteristics::Bind(engine::Transform& container,
                                                  const std::vector<Row>& rows) {
    std::vector<IItemTile*> tiles;
    CollectionInstantiator<>::Update<engine::Transform>(
        container, rows, [&](engine::Transform* view, const Row& row) {
            auto* tile = view->GetComponent<IItemTile>();
            if (!tile) CollectionInstantiator<>::ThrowMissingView(*view);
            tile->SetName(LocalizationService::Instance().GetValue(row.LabelKey));
            tile->SetCount(row.Value);
            // Collected by reference while Update runs, one entry per row.
            tiles.push_back(tile);
        });
    return tiles;
}
