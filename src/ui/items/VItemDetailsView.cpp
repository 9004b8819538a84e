/*
 * Fills an item details panel and keeps its count current. Setup stores the item, fills the tile
 * and description, follows the inventory count, then shows the drop sources and characteristics
 * and switches the panel on last. ShowDrop and OnClickGotoMap read the stored item, so both depend
 * on an earlier Setup. OnDestroy ends the count subscription.
 */
#include "ui/items/VItemDetailsView.h"

#include <algorithm>
#include <string>

#include "core/bundles/AssetBundlesManager.h"
#include "core/caches/MapCacheService.h"
#include "core/caches/WorldConfigCacheService.h"
#include "core/text/LocalizationService.h"
#include "creatures/InventoryService.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "rx/Observable.h"
#include "ui/items/ItemCharacteristics.h"
#include "ui/loading/VLoadingScreen.h"
#include "ui/windows/SceneTransition.h"

namespace {

std::string Localized(const std::string& key) {
    return LocalizationService::Instance().GetValue(key);
}

}  // namespace

IItemTile* VItemDetailsView::Item() const {
    // Null when the reference is empty or its object does not implement IItemTile, so callers test
    // the result.
    return dynamic_cast<IItemTile*>(_itemList.Get());
}

void VItemDetailsView::Setup(const SubclassConsumableItems& wcItem) {
    _wcItem = wcItem;
    if (IItemTile* tile = Item()) tile->Setup(_wcItem);
    if (_itemDescription) _itemDescription->SetText(Localized(_wcItem.Description));

    // Ends the previous item's subscription first; otherwise its count changes would be written to
    // a tile that now shows another item.
    _subscribeHandler.Clear();
    // Made before subscribing, so that it can tell afterwards whether the panel survived. Once it
    // reports false, no member may be touched.
    const engine::AliveGuard alive(this);
    _subscribeHandler.Add(InventoryService::Instance().ObserveItem(
        _wcItem.Id, engine::WhileAlive(this, [](VItemDetailsView& me, int count) {
            if (IItemTile* tile = me.Item()) tile->SetCount(count);
        })));
    // A count handler may have destroyed the panel.
    if (!alive) return;

    ShowDrop();

    if (engine::Transform* grid = _characteristicsGrid.Get()) {
        const std::vector<ItemCharacteristics::Row> rows = ItemCharacteristics::Positive(_wcItem);
        ItemCharacteristics::Bind(*grid, rows);
        // Without a positive characteristic the whole grid is hidden.
        grid->gameObject()->SetActive(!rows.empty());
    }
    gameObject()->SetActive(true);
}

// A source counts as available when the configuration has its mission, the mission is repeatable,
// and some company holds a marker with the same map and marker id. Otherwise the result is null.
const SubclassMissions* VItemDetailsView::AvailableMission(const SubclassFromMissions& source) {
    const SubclassMissions* mission =
        WorldConfigCacheService::Instance().GetMission(source.MapId, source.MissionId);
    if (!mission || !mission->IsRepeatable) return nullptr;
    for (const auto& [id, company] : MapCacheService::Instance().Companies())
        for (const auto& marker : company.Markers)
            if (marker.MapId == mission->MapId && marker.MarkerId == mission->MarkerId) return mission;
    return nullptr;
}

void VItemDetailsView::ShowDrop() {
    // The panel may have shown another item before, so the button starts hidden and the block
    // visible; the branches below change only what differs.
    if (_dropButton) _dropButton->gameObject()->SetActive(false);
    engine::Transform* block = _itemDropDescription ? _itemDropDescription->transform()->parent() : nullptr;
    if (block) block->gameObject()->SetActive(true);

    std::string text;
    // A drop description takes precedence: an item that also has missions shows just the
    // description, without the button.
    if (!_wcItem.DropDesc.empty()) {
        text += Localized(_wcItem.DropDesc) + "\n";
    } else if (_wcItem.FromMissions.empty()) {
        if (block) block->gameObject()->SetActive(false);
    } else {
        bool any = false;
        for (const auto& source : _wcItem.FromMissions) {
            const SubclassMissions* mission = AvailableMission(source);
            if (!mission) continue;
            // Each name ends with a line break and the loop below strips the last one, so missions
            // A and B give two lines with no empty third.
            text += Localized(mission->Name) + "\n";
            any = true;
        }
        if (any) {
            if (_dropButton) _dropButton->gameObject()->SetActive(true);
        } else {
            // There are sources but none is available: the message stands alone and the button
            // stays hidden.
            text = Localized(NO_AVAILABLE_MISSIONS_KEY);
        }
    }
    while (!text.empty() && text.back() == '\n') text.pop_back();
    if (_itemDropDescription) _itemDropDescription->SetText(text);
}

void VItemDetailsView::OnClickGotoMap() {
    // The shown record's own sources: a stand-in for an item the configuration lacks has none.
    MapCacheService::Instance().SetMissionsToHiglight(_wcItem.FromMissions);
    // Comes after the missions are handed over, so they are already set when the map scene loads.
    SceneTransition::LoadBehindLoadingScreen(MAP_SCENE);
}

void VItemDetailsView::OnDestroy() {
    _subscribeHandler.Dispose();
}

// Covers the panel's references only; the stored item and the count subscription come from Setup
// and are not visited.
void VItemDetailsView::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_itemDescription", _itemDescription);
    visitor.Reference("_itemDropDescription", _itemDropDescription);
    visitor.Reference("_itemType", _itemType);
    visitor.Reference("_dropButton", _dropButton);
    visitor.Reference("_characteristicsGrid", _characteristicsGrid);
    visitor.Reference("_itemList", _itemList);
}
