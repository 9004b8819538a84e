/*
 * Works out the market badge from the shop offers, the inventory and the owned creatures. The
 * buyable lists are computed afresh at each question and compared with the two seen sets through
 * SeenSetRule. The constructor, both See methods and each inventory change end by writing Rule()
 * to the badge property, so whatever alters a seen set must do so before that write.
 */
#include "town/ShopNotificationService.h"

#include <algorithm>

#include "core/caches/CreaturesCacheService.h"
#include "core/caches/WorldConfigCacheService.h"
#include "creatures/InventoryService.h"
#include "engine/core/Application.h"
#include "town/NoticeStorage.h"
#include "town/SeenSetRule.h"

namespace {

// Holding exactly the price is enough: with a price of 5, a count of 5 passes and 4 does not.
bool PriceHeld(const SubclassShop& offer) {
    return InventoryService::Instance().GetCountItem(offer.Spend.Id) >= offer.Spend.Count;
}

template <class Keys>
std::set<std::string> AsSet(const Keys& keys) {
    return {keys.begin(), keys.end()};
}

}  // namespace

ShopNotificationService::ShopNotificationService() {
    // Both seen sets are loaded before the first Rule(), or offers already looked at would show as
    // New.
    _creaturesToBuySee = NoticeStorage::Load<std::set<std::string>>(CREATURES_TO_BUY_SEE);
    _chestsToBuySee = NoticeStorage::Load<std::set<std::string>>(CHESTS_TO_BUY_SEE);
    _avaliableCreaturesFlag.SetValue(Rule());
    _inventoryChanged = InventoryService::Instance().OnChanged().Add([this] { InventoryChanged(); });
    _quitting = engine::Application::quitting().Add([this] { StopFollowing(); });
}

ShopNotificationService::~ShopNotificationService() {
    StopFollowing();
}

void ShopNotificationService::StopFollowing() {
    _inventoryChanged.Dispose();
    _quitting.Dispose();
}

std::vector<std::string> ShopNotificationService::BuyableCreatures() {
    std::vector<std::string> ids;
    // Creatures are keyed by item id, which is also the key of the owned cache; chests are keyed
    // by offer id, so two offers of the same chest are seen separately.
    const auto& owned = CreaturesCacheService::Instance().CreaturesCache;
    for (const SubclassShop& offer : WorldConfigCacheService::Instance().Cache().Shop)
        if (offer.Category == CREATURE_CATEGORY && !owned.ContainsKey(offer.ItemId) && PriceHeld(offer))
            ids.push_back(offer.ItemId);
    return ids;
}

std::vector<std::string> ShopNotificationService::BuyableChests() {
    std::vector<std::string> ids;
    const InventoryService& inventory = InventoryService::Instance();
    for (const SubclassShop& offer : WorldConfigCacheService::Instance().Cache().Shop)
        if (offer.Category == ITEM_CATEGORY &&
            (PriceHeld(offer) || inventory.GetCountItem(offer.ItemId) >= 1))
            ids.push_back(std::to_string(offer.Id));
    return ids;
}

NotificationState ShopNotificationService::GetAssessmentForCreatures() const {
    return SeenSetRule::Assess(BuyableCreatures(), _creaturesToBuySee);
}

NotificationState ShopNotificationService::GetAssessmentForChests() const {
    return SeenSetRule::Assess(BuyableChests(), _chestsToBuySee);
}

NotificationState ShopNotificationService::GetAssessmentForChest(const std::string& chestId) const {
    const std::vector<std::string> buyable = BuyableChests();
    // Gives the same answer as SeenSetRule would for a list holding just this offer.
    if (std::find(buyable.begin(), buyable.end(), chestId) == buyable.end())
        return NotificationState::Nothing;
    return _chestsToBuySee.contains(chestId) ? NotificationState::InProgress : NotificationState::New;
}

NotificationState ShopNotificationService::Rule() const {
    // std::max compares the enumerators, so the badge depends on the order in which
    // NotificationState declares them.
    return std::max(GetAssessmentForCreatures(), GetAssessmentForChests());
}

void ShopNotificationService::SeeCreatureInShop() {
    // The set is replaced, not merged, so a creature that is not buyable at this look counts as
    // unseen if it becomes buyable later.
    _creaturesToBuySee = AsSet(BuyableCreatures());
    NoticeStorage::Save(CREATURES_TO_BUY_SEE, _creaturesToBuySee);
    _avaliableCreaturesFlag.SetValue(Rule());
}

void ShopNotificationService::SeeChestsInShop() {
    _chestsToBuySee = AsSet(BuyableChests());
    NoticeStorage::Save(CHESTS_TO_BUY_SEE, _chestsToBuySee);
    _avaliableCreaturesFlag.SetValue(Rule());
}

void ShopNotificationService::InventoryChanged() {
    // A chest seen while it could be paid for is news again once it can be paid for again;
    // the pruned set is stored at the next look at the chests.
    const std::set<std::string> buyable = AsSet(BuyableChests());
    // With "3" and "7" seen and only "7" still buyable, "3" is dropped and reads as New when it
    // returns. Creature keys are left alone until SeeCreatureInShop replaces them.
    std::erase_if(_chestsToBuySee, [&](const std::string& id) { return !buyable.contains(id); });
    _avaliableCreaturesFlag.SetValue(Rule());
}
