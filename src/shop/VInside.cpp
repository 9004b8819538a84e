/*
 * Pairs reward models with their configured items and draws them as tiles under the grid, giving
 * each tile's hint, if it has one, the same reward.
 */
#include "shop/VInside.h"

#include "core/text/CompositeFormat.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"
#include "ui/binding/CollectionInstantiator.h"
#include "ui/hints/UiElementWithHint.h"
#include "ui/items/ListItemPresenter.h"

void VInside::Setup(const std::vector<SubclassReward>& items,
                    const WorldConfigCacheService::ConsumableItemsMap& wcItems) {
    if (!_rewardGrid || _rewardGrid->childCount() == 0) return;
    CollectionInstantiator<>::Update<ListItemPresenter>(
        *_rewardGrid, items, [&wcItems](ListItemPresenter* tile, const SubclassReward& reward) {
            const SubclassConsumableItems* item = nullptr;
            // Declared outside the branch because `item` may point at it until the tile's Setup
            // returns.
            SubclassConsumableItems unknown;
            // An entry that is found but null takes the same fallback as a missing one, so `item`
            // is never null below.
            if (!wcItems.TryGetValue(reward.Id, item) || !item) {
                engine::Debug::LogWarning(CompositeFormat::Format(UNKNOWN_ITEM_WARNING, {reward.Id}));
                unknown.Id = reward.Id;
                item = &unknown;
            }
            tile->Setup(reward, *item);
            if (auto* hint = tile->gameObject()->GetComponent<UiElementWithHint>())
                hint->SetDetailInfo(reward);
        });
}

void VInside::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_rewardGrid", _rewardGrid);
}
