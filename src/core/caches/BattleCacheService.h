#pragma once

#include "engine/core/Singleton.h"

// The battle-scene setting that outlives a scene: whether it replays a recorded battle.
class BattleCacheService : public engine::Singleton<BattleCacheService> {
public:
    bool IsReplay = false;
    void ClearCache() { IsReplay = false; }

private:
    friend class engine::Singleton<BattleCacheService>;
    BattleCacheService() = default;
};
