/*
 * Fills a grid with one item view for each configured consumable tagged as a currency, and turns
 * clicks on three of them into town navigation. A click passes through OnClickItem, which either
 * shows a warning and stops, or starts a short timer whose end calls OpenFor. The click listeners
 * and the timers share _subscriptions, so disposing it in OnDestroy cuts off both, and a timer
 * still running then opens nothing.
 */
#include "ui/currency/VCurrencyPanel.h"

#include <algorithm>
#include <vector>

#include "core/caches/WorldConfigCacheService.h"
#include "core/storage/DataStorageService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "engine/ui/Button.h"
#include "rx/Observable.h"
#include "town/BuildingsService.h"
#include "ui/binding/CollectionInstantiator.h"
#include "ui/currency/VCurrencyItem.h"
#include "ui/dialogs/VWarning.h"
#include "ui/hooks/ITownActions.h"
#include "ui/hooks/PlayerGuild.h"
#include "ui/windows/VWindowAnimation.h"

namespace {

// These ids must match the ones OpenFor handles: an id accepted here alone would give a clickable
// button that leads nowhere.
bool Opens(const std::string& id) {
    return id == VCurrencyPanel::GOLD_ID || id == VCurrencyPanel::CRYSTAL_ID ||
           id == VCurrencyPanel::GUILD_POINTS_ID;
}

void Warn(const std::string& key) {
    if (VWarning* warning = VWarning::Instance()) warning->ShowWithLocalization(key);
}

}  // namespace

bool VCurrencyPanel::IsVisible() const {
    return gameObject()->activeInHierarchy();
}

void VCurrencyPanel::SetIsVisible(bool value) {
    gameObject()->SetActive(value);
}

void VCurrencyPanel::Awake() {
    engine::Transform* grid = _grid.Get();
    if (!grid) return;
    std::vector<const SubclassConsumableItems*> currencies;
    for (const auto& [id, item] : WorldConfigCacheService::Instance().ConsumableItems()) {
        if (item && std::find(item->Types.begin(), item->Types.end(), CURRENCY_TAG) != item->Types.end())
            currencies.push_back(item);
    }
    CollectionInstantiator<>::Update<VCurrencyItem>(
        *grid, currencies,
        engine::WhileAlive(this, [](VCurrencyPanel& me, VCurrencyItem* view,
                                    const SubclassConsumableItems* item) {
            const std::string id = item->Id;
            view->SetupInventoryItem(id);
            engine::Button* button = view->gameObject()->GetComponent<engine::Button>();
            if (!button) return;
            if (!Opens(id)) {
                button->SetInteractable(false);
                return;
            }
            const auto listener = button->onClick().AddListener(
                engine::WhileAlive(&me, [id](VCurrencyPanel& me) { me.OnClickItem(id); }));
            // An item's button can be destroyed before the panel is, so the clean-up holds a Ref
            // and tests it before removing the listener.
            engine::Ref<engine::Button> held(button);
            me._subscriptions.Add(rx::Disposable::Create([held, listener] {
                if (held) held->onClick().RemoveListener(listener);
            }));
        }));
}

bool VCurrencyPanel::IsShopClosed() {
    const BuildingsService::Building* market = BuildingsService::Instance().Buildings().Find(MARKET_ID);
    // Find may give no entry or an entry holding null, so both are ruled out before IsLocked is
    // read. An unlocked market with the tutorial flag false still counts as closed.
    if (!market || !*market || (*market)->IsLocked.Value()) return true;
    return !DataStorageService::Instance().Get<bool>(BUY_PET_TUTORIAL_COMPLETED_KEY, false, false);
}

void VCurrencyPanel::OnClickItem(const std::string& id) {
    // Gold is held to the market rule as well, although OpenFor sends it to AlchemyPressHandle;
    // guild points skip this check and need only a guild.
    if ((id == GOLD_ID || id == CRYSTAL_ID) && IsShopClosed()) {
        Warn(UNLOCK_SHOP_WARNING);
        return;
    }
    if (id == GUILD_POINTS_ID && !PlayerGuild::HasGuild()) {
        Warn(NOT_IN_GUILD_WARNING);
        return;
    }
    // The same pause the window animation leaves before its close action.
    _subscriptions.Add(rx::Timer(VWindowAnimation::TIME_DELAY_CLOSE_ACTION, rx::TimeKind::Unscaled)
                           .Subscribe([id](std::int64_t) { OpenFor(id); }));
}

void VCurrencyPanel::OpenFor(const std::string& id) {
    const bool toBuilding = id == CRYSTAL_ID || id == GUILD_POINTS_ID;
    if (!toBuilding && id != GOLD_ID) return;
    // ActionOpeningBuilding() takes no argument, so the target link has to be stored before the
    // call; gold needs no link and leaves the stored one untouched.
    if (toBuilding)
        BuildingsService::Instance().ActionOpeningBuilding =
            id == CRYSTAL_ID ? MARKET_PACKS_LINK : GUILD_BOSS_LINK;
    ITownActions* town = engine::Object::FindObjectOfType<ITownActions>();
    if (!town) return;
    if (toBuilding)
        town->ActionOpeningBuilding();
    else
        town->AlchemyPressHandle();
}

void VCurrencyPanel::OnDestroy() {
    _subscriptions.Dispose();
}

void VCurrencyPanel::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_grid", _grid);
}
