#pragma once

#include "engine/core/Transform.h"
#include "shop/VBuyChest.h"
#include "shop/VBuyCreature.h"
#include "shop/VBuyCrystalPack.h"
#include "shop/VBuySubscribe.h"
#include "shop/VInside.h"
#include "shop/VPetInfoWindow.h"
#include "shop/VWatchAdsForReward.h"

// The shop's tile templates as content lays them out, each under `parent` with every part
// its view needs. Every price or buy button is an object named "TemplateButtonWithPrice".
class ShopTilesContent {
public:
    static constexpr const char* PRICE_BUTTON = "TemplateButtonWithPrice";

    // "BuyChest"; its price button is "BuyButtonContainer/TemplateButtonWithPrice".
    static VBuyChest* BuyChest(engine::Transform* parent);
    // "BuyCreature"; its price button is "BuyButtonContainer/TemplateButtonWithPrice".
    static VBuyCreature* BuyCreature(engine::Transform* parent);
    static VBuyCrystalPack* BuyCrystalPack(engine::Transform* parent);
    static VBuySubscribe* BuySubscribe(engine::Transform* parent);
    static VWatchAdsForReward* WatchAdsForReward(engine::Transform* parent);
    static VInside* Inside(engine::Transform* parent);
    static VPetInfoWindow* PetInfoWindow(engine::Transform* parent);
};
