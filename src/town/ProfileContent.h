#pragma once

#include "engine/core/Transform.h"

class ProfilePresenter;

// The profile window as scene content: "Profile" with its window animation (kept when it
// closes); under "Window" the profile panel "Profile Panel" (the card "Info", the avatar, nick
// and language buttons, the music, sound and game-center toggles, the support button with its
// badge, and the hidden nick edit panel "Edit Nick" with its input and confirm button), the
// hidden choice panel "Choose Panel" (the scroll "Scroll" with the choices' toggle group and
// its contents "Avatars" and "Languages", one template tile each, and its confirm button), and
// the close button. Made inactive under the parent, as the window stack shows it.
class ProfileContent {
public:
    static constexpr const char* WINDOW_NAME = "Profile";
    static ProfilePresenter* Build(engine::Transform* parent);
};
