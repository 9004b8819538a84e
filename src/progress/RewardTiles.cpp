#include "progress/RewardTiles.h"

#include <stdexcept>

#include "core/caches/WorldConfigCacheService.h"
#include "engine/core/GameObject.h"
#include "ui/binding/CollectionInstantiator.h"
#include "ui/hints/UiElementWithHint.h"
#include "ui/items/ListItemPresenter.h"

void RewardTiles::Bind(engine::Transform& container, const std::vector<SubclassReward>& rewards) {
    CollectionInstantiator<>::Update<ListItemPresenter>(
        container, rewards, [](ListItemPresenter* tile, const SubclassReward& reward) {
            SubclassConsumableItems unknown;
            const SubclassConsumableItems* item = &unknown;
            try {
                item = &WorldConfigCacheService::Instance().ConsumableItem(reward.Id);
            } catch (const std::out_of_range&) {
                unknown.Id = reward.Id;
            }
            tile->Setup(reward, *item);
            if (auto* hint = tile->gameObject()->GetComponent<UiElementWithHint>())
                hint->SetDetailInfo(reward);
        });
}
