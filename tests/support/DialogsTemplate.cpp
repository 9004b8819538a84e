#include "support/DialogsTemplate.h"

#include "engine/core/GameObject.h"
#include "ui/dialogs/StoryDialogsContent.h"
#include "ui/dialogs/VDialogs.h"

namespace test_support {

engine::GameObject* MakeDialogsTemplate(engine::Transform* parent) {
    engine::GameObject* dialogs = StoryDialogsContent::Build(parent)->gameObject();
    // The battle plays its copy at once, before the window manager shows it: it keeps the
    // template live under a hidden container.
    dialogs->SetActive(true);
    return dialogs;
}

}  // namespace test_support
