#pragma once

#include <set>
#include <string>
#include <vector>

#include "core/storage/NotificationState.h"
#include "engine/core/Singleton.h"
#include "rx/Disposable.h"
#include "rx/ReactiveProperty.h"

// The market badge: a creature or a chest of the shop that can be paid for now, New until the
// player has looked at the shop's creature list or chest list. Creatures count when not owned
// and their price is held; chests when their price or the chest itself is held. The seen
// creatures and chests are kept in the player's client data. One for the run, made on first
// use after the client data is loaded; it follows the inventory until the application quits.
// Main thread only.
class ShopNotificationService : public engine::Singleton<ShopNotificationService> {
public:
    static constexpr const char* CREATURES_TO_BUY_SEE = "CREATURES_TO_BUY_SEE";
    static constexpr const char* CHESTS_TO_BUY_SEE = "CHESTS_TO_BUY_SEE";
    // How the world configuration's shop offers name the categories that make the badge.
    static constexpr const char* CREATURE_CATEGORY = "creature";
    static constexpr const char* ITEM_CATEGORY = "item";

    // The higher of the creature and the chest states.
    rx::ReadOnlyReactiveProperty<NotificationState> AvaliableCreaturesFlag() const {
        return _avaliableCreaturesFlag;
    }

    NotificationState GetAssessmentForCreatures() const;
    NotificationState GetAssessmentForChests() const;
    // The state of one chest offer by its id in decimal; Nothing for an offer that is not
    // buyable (or not known).
    NotificationState GetAssessmentForChest(const std::string& chestId) const;

    // The creatures buyable now become the seen ones (those seen before but not buyable now
    // leave the set), stored.
    void SeeCreatureInShop();
    // The same for the chests.
    void SeeChestsInShop();

    const std::set<std::string>& CreaturesToBuySee() const { return _creaturesToBuySee; }
    const std::set<std::string>& ChestsToBuySee() const { return _chestsToBuySee; }

    ~ShopNotificationService();

private:
    friend class engine::Singleton<ShopNotificationService>;
    ShopNotificationService();

    // Creature ids of the buyable creature offers, in offer order.
    static std::vector<std::string> BuyableCreatures();
    // Offer ids in decimal of the buyable chest offers, in offer order.
    static std::vector<std::string> BuyableChests();
    NotificationState Rule() const;
    void InventoryChanged();
    void StopFollowing();

    std::set<std::string> _creaturesToBuySee;
    std::set<std::string> _chestsToBuySee;
    rx::ReactiveProperty<NotificationState> _avaliableCreaturesFlag{NotificationState::Nothing};
    rx::Disposable _inventoryChanged;
    rx::Disposable _quitting;
};
