#pragma once

#include <optional>
#include <string>

#include "engine/core/MonoBehaviour.h"

// The battle session controller on the battle scene's object "Client"; here, what the
// foundation reads of it.
class BattlePresenter : public engine::MonoBehaviour {
public:
    // The arena of the battle's connect reply; absent until that reply has arrived.
    std::optional<std::string> Arena;
};
