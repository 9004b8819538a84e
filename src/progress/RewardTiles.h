#pragma once

#include <vector>

#include "net/api/SubclassReward.h"

namespace engine {
class Transform;
}

// The reward tiles under a container (child 0 the template): each an item tile of the
// world configuration's item with the reward's count, carrying the reward as the object
// whose details a click opens. An id the configuration does not know keeps its own icon.
class RewardTiles {
public:
    static void Bind(engine::Transform& container, const std::vector<SubclassReward>& rewards);
};
