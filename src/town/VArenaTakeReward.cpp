/*
 * Passes the base class's references and the reward container to a visitor.
 */
#include "town/VArenaTakeReward.h"

#include "engine/core/Visitor.h"

void VArenaTakeReward::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_rewardContainer", _rewardContainer);
}
