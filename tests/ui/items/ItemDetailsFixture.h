/*
 * Builds the small config records and the translation table that the item details tests feed to
 * the caches and to the localization service.
 */
#pragma once

#include <map>
#include <string>
#include <utility>

#include "core/caches/WorldConfigCacheService.h"
#include "core/text/LocalizationService.h"
#include "net/api/SubclassTranslation.h"
#include "net/api/WorldConfigResponse.h"

namespace ui_fixtures {

// Rarity is fixed to "rare"; a test that needs tags, sources or characteristics sets them on the
// returned item.
inline SubclassConsumableItems Item(std::string id, std::string name = {}, std::string description = {}) {
    SubclassConsumableItems item;
    item.Id = std::move(id);
    item.Name = std::move(name);
    item.Description = std::move(description);
    item.Rarity = "rare";
    return item;
}

// The map and marker ids together are what an item's source is matched against.
inline SubclassMissions Mission(int mapId, int markerId, std::string name, bool repeatable) {
    SubclassMissions mission;
    mission.MapId = mapId;
    mission.MarkerId = markerId;
    mission.Name = std::move(name);
    mission.IsRepeatable = repeatable;
    return mission;
}

// Translations by key; keys are matched in lower case.
inline void UseTexts(const std::map<std::string, std::string>& texts) {
    SubclassTranslation translation;
    translation.Key = "en";
    for (const auto& [key, value] : texts) translation.LanguageValues[key] = value;
    LocalizationService::Instance().SetTranslation(translation);
}

}  // namespace ui_fixtures
