/*
 * Tests the dialog calls of the core both without hooks, where they must finish by themselves, and
 * with a notice hook, which answers until the singletons are reset.
 */
#include "core/profile/UserDialogs.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "support/TestHost.h"

namespace {

class UserDialogsTest : public engine::testing::EngineTest {};

// The core knows no view: until the interface connects its own, nothing waits for a dialog.
TEST_F(UserDialogsTest, WithoutHooksQuestionsAndNoticesGoUnansweredErrorsAreLoggedAndTheScreenIsUpAtOnce) {
    int values = 0;
    int completions = 0;
    UserDialogs::Ask("Switch?", "button_yes", "button_no")
        .Subscribe([&](bool) { ++values; }, [](std::exception_ptr) {}, [&] { ++completions; });
    UserDialogs::Inform("Full.").Subscribe([&](bool) { ++values; }, [](std::exception_ptr) {},
                                           [&] { ++completions; });
    // Both streams complete without a value, so a caller is released but never takes silence for a
    // yes or a no.
    EXPECT_EQ(values, 0);
    EXPECT_EQ(completions, 2);
    EXPECT_TRUE(Host().HasLog("[UserDialogs] No message box for: Switch?"));
    EXPECT_TRUE(Host().HasLog("[UserDialogs] No message box for: Full."));

    UserDialogs::ShowError(std::make_exception_ptr(std::runtime_error("lost the mailbox")));
    EXPECT_TRUE(Host().HasLog("lost the mailbox"));

    bool shown = false;
    UserDialogs::ShowLoadingScreen().Subscribe([&](rx::Unit) { shown = true; });
    // Read straight after subscribing with no wait, so the value has to arrive within the
    // Subscribe call.
    EXPECT_TRUE(shown);
}

TEST_F(UserDialogsTest, AHookTakesTheDialogsPlaceUntilTheSingletonsReset) {
    UserDialogs::SetNotice([](const std::string&) { return rx::Observable<bool>::Return(true); });
    bool answer = false;
    UserDialogs::Inform("Full.").Subscribe([&](bool value) { answer = value; });
    EXPECT_TRUE(answer);
    // Also makes sure that the log line found after the reset comes from the second Inform.
    EXPECT_FALSE(Host().HasLog("No message box"));

    Host().ResetSingletons();
    // Any value would turn the answer to false, so its staying true proves that none came.
    UserDialogs::Inform("Full.").Subscribe([&](bool) { answer = false; });
    EXPECT_TRUE(answer);
    EXPECT_TRUE(Host().HasLog("[UserDialogs] No message box for: Full."));
}

}  // namespace
