#pragma once

#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "net/api/SubclassReward.h"

// The battle's result window as the end of the battle fills it, once the player's reward is in.
class IRewardWindow : public engine::MonoBehaviour {
public:
    virtual void Setup(const std::vector<SubclassReward>& rewards, const std::string& message) = 0;
};
