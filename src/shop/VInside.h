#pragma once

#include <vector>

#include "core/caches/WorldConfigCacheService.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "net/api/SubclassReward.h"

// The rewards a chest gives, as a grid of item tiles; a tap on one opens its details.
class VInside : public engine::MonoBehaviour {
public:
    static constexpr const char* UNKNOWN_ITEM_WARNING = "[Shop] The reward names the unknown item {0}";

    // An item missing from wcItems is shown by its id alone.
    void Setup(const std::vector<SubclassReward>& items,
               const WorldConfigCacheService::ConsumableItemsMap& wcItems);

    engine::Transform* RewardGrid() const { return _rewardGrid.Get(); }

    void Visit(engine::Visitor& visitor) override;

private:
    engine::Ref<engine::Transform> _rewardGrid;
};
