#pragma once

#include "net/api/BaseResponse.h"
#include "net/api/RecordFields.h"
#include "net/api/SubclassAdsRewarded.h"
#include "net/api/SubclassBuildingBonuses.h"
#include "net/api/SubclassChests.h"
#include "net/api/SubclassConsumableItems.h"
#include "net/api/SubclassCreaturesTemplate.h"
#include "net/api/SubclassGuildBonuses.h"
#include "net/api/SubclassGuildInfo.h"
#include "net/api/SubclassHints.h"
#include "net/api/SubclassMidas.h"
#include "net/api/SubclassMissions.h"
#include "net/api/SubclassProducts.h"
#include "net/api/SubclassRecipes.h"
#include "net/api/SubclassScrolls.h"
#include "net/api/SubclassShop.h"
#include "net/api/SubclassTranslation.h"

#include <string>
#include <vector>

// The world configuration.
struct WorldConfigResponse : BaseResponse {
    // clang-format off
    KESTROM_DERIVED_RECORD(WorldConfigResponse, BaseResponse,
        (std::vector<SubclassAdsRewarded>, AdsRewarded, "ads_rewarded"),
        (std::vector<SubclassBuildingBonuses>, BuildingBonuses, "building_bonuses"),
        (std::vector<SubclassChests>, Chests, "chests"),
        (std::vector<SubclassConsumableItems>, ConsumableItems, "consumable_items"),
        (std::vector<SubclassCreaturesTemplate>, CreaturesTemplate, "creatures_template"),
        (std::vector<SubclassGuildBonuses>, GuildBonuses, "guild_bonuses"),
        (SubclassGuildInfo, GuildInfo, "guild_info"),
        (SubclassHints, Hints, "hints"),
        (SubclassMidas, Midas, "midas"),
        (std::vector<SubclassMissions>, Missions, "missions"),
        (SubclassProducts, Products, "products"),
        (std::vector<SubclassRecipes>, Recipes, "recipes"),
        (std::vector<SubclassScrolls>, Scrolls, "scrolls"),
        (std::vector<SubclassShop>, Shop, "shop"),
        (std::vector<SubclassTranslation>, Translation, "translation"),
        (std::string, Version, "version"))
    // clang-format on
};
