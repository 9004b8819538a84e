#pragma once

#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "rx/CompositeDisposable.h"

// The town's row of balances: one live VCurrencyItem per currency of the world
// configuration, built when the panel wakes. Gold, crystal and guild points open where more
// can be had, once the player may go there; the other currencies do not react.
class VCurrencyPanel : public engine::MonoBehaviour {
public:
    static constexpr const char* GOLD_ID = "gold";
    static constexpr const char* CRYSTAL_ID = "crystal";
    static constexpr const char* GUILD_POINTS_ID = "guild_points";
    static constexpr const char* CURRENCY_TAG = "currency";
    static constexpr const char* MARKET_ID = "market";
    static constexpr const char* BUY_PET_TUTORIAL_COMPLETED_KEY = "BuyPetTutorialManager.Completed";
    static constexpr const char* UNLOCK_SHOP_WARNING = "unlock_shop_label";
    static constexpr const char* NOT_IN_GUILD_WARNING = "guild_user_not_in_guild";
    static constexpr const char* MARKET_PACKS_LINK = "market/packs";
    static constexpr const char* GUILD_BOSS_LINK = "town_hall/boss";

    // Whether the panel is active in the scene, its parents included.
    bool IsVisible() const;
    void SetIsVisible(bool value);

    void OnClickItem(const std::string& id);

    engine::Transform* Grid() const { return _grid.Get(); }
    void Configure(engine::Transform* grid) { _grid = grid; }

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The market is locked (or not there at all) or the pet-buying tutorial is not done.
    static bool IsShopClosed();
    static void OpenFor(const std::string& id);

    engine::Ref<engine::Transform> _grid;
    // The balance buttons' listeners and the pending openings; they end with the panel.
    rx::CompositeDisposable _subscriptions;
};
