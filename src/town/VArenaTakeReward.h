#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

// The window that hands over the previous tournament's reward: its reward tiles.
class VArenaTakeReward : public engine::MonoBehaviour {
public:
    engine::Transform* RewardContainer() const { return _rewardContainer.Get(); }

    void Configure(engine::Transform* rewardContainer) { _rewardContainer = rewardContainer; }
    void Visit(engine::Visitor& visitor) override;

private:
    engine::Ref<engine::Transform> _rewardContainer;
};
