#pragma once

#include <vector>

#include "net/api/SubclassReward.h"

namespace engine {
class Transform;
}

// The reward tiles under a container (child 0 the template): each an item tile of the
// world configuration's item, with the reward's count or without, carrying the reward as
// the object whose details a click opens. An id the configuration does not know (a server
// newer than the configuration) gets a stand-in that keeps its own icon.
class RewardTiles {
public:
    enum class Count { Shown, Hidden };

    static void Bind(engine::Transform& container, const std::vector<SubclassReward>& rewards,
                     Count count = Count::Shown);
};
