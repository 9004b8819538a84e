/*
 * Binds seven shop component classes to the names content uses for them; each string is a key of
 * its own, so renaming a class leaves content working only while its string stays the same.
 */
#include "shop/ShopComponentTypes.h"

#include "engine/content/ComponentTypes.h"
#include "shop/VBuyChest.h"
#include "shop/VBuyCreature.h"
#include "shop/VBuyCrystalPack.h"
#include "shop/VBuySubscribe.h"
#include "shop/VInside.h"
#include "shop/VPetInfoWindow.h"
#include "shop/VWatchAdsForReward.h"

void ShopComponentTypes::Register(engine::ComponentTypes& types) {
    types.Register<VBuyChest>("VBuyChest");
    types.Register<VBuyCreature>("VBuyCreature");
    types.Register<VBuyCrystalPack>("VBuyCrystalPack");
    types.Register<VBuySubscribe>("VBuySubscribe");
    types.Register<VWatchAdsForReward>("VWatchAdsForReward");
    types.Register<VInside>("VInside");
    types.Register<VPetInfoWindow>("VPetInfoWindow");
}
