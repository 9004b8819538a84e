/*
 * Builds the quests and mailbox windows, presses the help button of each and counts how often the
 * replaced splash action runs.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "progress/CMailBox.h"
#include "progress/MailBoxContent.h"
#include "progress/QuestsPresenter.h"
#include "progress/QuestsWindowContent.h"
#include "support/TestHost.h"
#include "ui/hooks/TutorialSplashes.h"

namespace {

using engine::GameObject;

class WindowContentTest : public engine::testing::EngineTest {};

// Each window's help button shows the tutorials' splashes, as its content binds it.
TEST_F(WindowContentTest, TheHelpButtonOfEachWindowShowsTheTutorialSplashes) {
    struct Case {
        const char* window;
        // A function, not a finished window, so that each window is created inside the loop, after
        // the action is set and under its own trace.
        std::function<GameObject*()> build;
    };
    const Case cases[] = {
        {"quests", [] { return QuestsWindowContent::Build(nullptr)->gameObject(); }},
        {"mailbox", [] { return MailBoxContent::Build(nullptr)->gameObject(); }},
    };
    int shown = 0;
    TutorialSplashes::SetAction([&shown] { ++shown; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        // Starting from zero ties the expected 1 to this window's button.
        shown = 0;
        GameObject* window = c.build();
        EXPECT_FALSE(window->activeSelf()) << "hidden until the window manager shows it";
        // The window is still inactive here, so the binding has to be made by Build, not on
        // showing.
        window->transform()->Find("Help Button")->GetComponent<engine::Button>()->onClick().Invoke();
        EXPECT_EQ(shown, 1);
    }
}

}  // namespace
