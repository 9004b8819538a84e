/*
 * Enters the town, rate-us and guild component types in the given registry, each under a string
 * name, in a single pass with no state of its own.
 */
#include "town/TownComponentTypes.h"

#include "guild/GuildCreate.h"
#include "guild/GuildJoin.h"
#include "guild/GuildPresenter.h"
#include "guild/VCreateTab.h"
#include "guild/VGuildElement.h"
#include "guild/VJoinTab.h"
#include "guild/VGuildLeaderboardTab.h"
#include "guild/VGuildTab.h"

#include "engine/content/ComponentTypes.h"
#include "town/ArenaRankPresenter.h"
#include "town/BuildingInfo.h"
#include "town/ListItemArenaRank.h"
#include "town/RateUsPresenter.h"
#include "town/RateUsView.h"
#include "town/VArenaTakeReward.h"
#include "town/VBuilding.h"
#include "town/VBuildingHeader.h"
#include "town/VTown.h"
#include "town/VTownPanel.h"

void TownComponentTypes::Register(engine::ComponentTypes& types) {
    // Each string repeats its class name, but the compiler does not tie the two together. Content
    // refers to the string, so a renamed class should keep its old string unless the content
    // changes with it.
    types.Register<VTown>("VTown");
    types.Register<VBuilding>("VBuilding");
    types.Register<VBuildingHeader>("VBuildingHeader");
    types.Register<BuildingInfo>("BuildingInfo");
    types.Register<VTownPanel>("VTownPanel");
    types.Register<ArenaRankPresenter>("ArenaRankPresenter");
    types.Register<ListItemArenaRank>("ListItemArenaRank");
    types.Register<VArenaTakeReward>("VArenaTakeReward");
    types.Register<RateUsPresenter>("RateUsPresenter");
    types.Register<RateUsView>("RateUsView");
    types.Register<GuildPresenter>("GuildPresenter");
    types.Register<VGuildTab>("VGuildTab");
    types.Register<VGuildLeaderboardTab>("VGuildLeaderboardTab");
    // No header of this name is included above; the type's declaration arrives through one of the
    // other headers.
    types.Register<ListItemGuildRating>("ListItemGuildRating");
    types.Register<GuildJoin>("GuildJoin");
    types.Register<VJoinTab>("VJoinTab");
    types.Register<VGuildElement>("VGuildElement");
    types.Register<GuildCreate>("GuildCreate");
    types.Register<VCreateTab>("VCreateTab");
}
