#pragma once

#include "engine/core/Transform.h"

class ArenaRankPresenter;

// The statue's arena window as scene content, made inactive under `windows`: "ArenaRank" with
// its window animation and, under "Window", the title, the leaderboard "Rank Grid" with one
// row template, the player's own row "You" ("Level", "Position", "Nick"), the "Timer", the
// reward tiles of the player's level "Bonus" and of the tournament "Rewards", the "Fight
// Button" and the close button. Beside it the take-reward window "Arena Take Reward" (its
// tiles "Rewards" and its close button). Under `templates` the team selection and the arena
// search windows the fight copies.
class ArenaRankContent {
public:
    // Returns the window's controller, on the window's root object.
    static ArenaRankPresenter* Build(engine::Transform* windows, engine::Transform* templates);
};
