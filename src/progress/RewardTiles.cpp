/*
 * Binds reward tiles under a container through CollectionInstantiator, looking each reward's item
 * up in the world configuration by its Id. An unknown Id is handled inside the tile's own
 * callback, so it does not stop the tiles after it.
 */
#include "progress/RewardTiles.h"

#include <stdexcept>

#include "core/caches/WorldConfigCacheService.h"
#include "engine/core/GameObject.h"
#include "ui/binding/CollectionInstantiator.h"
#include "ui/hints/UiElementWithHint.h"
#include "ui/items/ListItemPresenter.h"

void RewardTiles::Bind(engine::Transform& container, const std::vector<SubclassReward>& rewards,
                       Count count) {
    CollectionInstantiator<>::Update<ListItemPresenter>(
        container, rewards, [count](ListItemPresenter* tile, const SubclassReward& reward) {
            // Declared outside the try because item may still point at it when Setup runs; a found
            // item is used by address, without a copy.
            SubclassConsumableItems unknown;
            const SubclassConsumableItems* item = &unknown;
            try {
                item = &WorldConfigCacheService::Instance().ConsumableItem(reward.Id);
            } catch (const std::out_of_range&) {
                unknown.Id = reward.Id;
            }
            if (count == Count::Shown)
                tile->Setup(reward, *item);
            else
                tile->Setup(*item);
            if (auto* hint = tile->gameObject()->GetComponent<UiElementWithHint>())
                hint->SetDetailInfo(reward);
        });
}
