#pragma once

#include "engine/core/Transform.h"

class ProfileInfoView;

// The player card as scene content, for every window that shows one: "Info" with the avatar,
// the top-3 plate "Top Name" (background, two borders, nick), the ordinary plate "Other Name"
// (nick), the top emblem, the position, the battles and the score.
class ProfileCardContent {
public:
    static constexpr const char* CARD_NAME = "Info";
    static ProfileInfoView* Build(engine::Transform* parent);
};
