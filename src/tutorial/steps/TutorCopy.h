#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

// The copies the step views lay over a splash: a control copied where the player sees the
// real one, so that the copy can be drawn above the splash while the real one stays in its
// layout under it.
class TutorCopy {
public:
    // Null when there is nothing to copy or nowhere to put it.
    static engine::GameObject* KeepingPlace(const engine::GameObject* source, engine::Transform* parent,
                                            const std::string& name);
    // Made free, then moved under `parent`: its image at its own size, held by its left edge
    // at a fixed place of the parent.
    static engine::GameObject* PlacedAt(const engine::GameObject* source, engine::Transform* parent,
                                        const std::string& name);
    // The copy's first notice badge shows what the original's first one shows.
    static void CopyBadge(const engine::GameObject* original, engine::GameObject* copy);
};
