/*
 * Boots the client into the ready town and drives its quests window through the window's own
 * buttons to see when the help splash appears. The first opening must show one splash and store a
 * mark for it, the second must show none, and the help button must bring the same text back. The
 * helpers look each object up again on every call, so the test holds no pointer to a window or
 * splash from one step to the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/TownRoad.h"
#include "core/storage/DataStorageService.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "progress/QuestsPresenter.h"
#include "ui/dialogs/VSplash.h"
#include "ui/loading/VLoadingOverlay.h"

namespace {

// The windows' help splashes in the running client.
class TutorialRoadTest : public road_test::TownRoadTest {
protected:
    // Null when nothing is found at the path. OpenQuests and CloseQuests press the result
    // unchecked, so the town's panel or the quests window has to be there before they run.
    static engine::Button* ButtonAt(const char* path) {
        engine::GameObject* object = engine::GameObject::Find(path);
        return object ? object->GetComponent<engine::Button>() : nullptr;
    }
    // Hidden or shown.
    static engine::GameObject* QuestsWindow() {
        auto* presenter = engine::Object::FindObjectOfType<QuestsPresenter>(true);
        return presenter ? presenter->gameObject() : nullptr;
    }
    // The texts of the splashes open now.
    static std::vector<std::string> OpenSplashes() {
        std::vector<std::string> texts;
        // A splash without a text is left out, so an empty list means that no splash with a text
        // is open.
        for (VSplash* splash : engine::Object::FindObjectsOfType<VSplash>())
            if (auto* text = splash->GetComponentInChildren<engine::Text>()) texts.push_back(text->text());
        return texts;
    }
    static bool Busy() {
        VLoadingOverlay* overlay = VLoadingOverlay::Instance();
        return overlay && overlay->IsVisible();
    }
    bool OpenQuests() {
        ButtonAt("Canvas/Panels/Quests Button")->onClick().Invoke();
        // The presenter may not exist yet when the wait begins, so it is checked before its active
        // state is read.
        return RunUntil([] { return QuestsWindow() && QuestsWindow()->activeInHierarchy(); });
    }
    bool CloseQuests() {
        // Open splashes are confirmed before the window's close button is pressed. With none open
        // the loop does nothing, so this also closes a window that showed no splash.
        for (VSplash* splash : engine::Object::FindObjectsOfType<VSplash>()) splash->OnOkGUIHandle();
        ButtonAt(CLOSE_BUTTON)->onClick().Invoke();
        return RunUntil([] { return !QuestsWindow()->activeInHierarchy(); });
    }

    static constexpr const char* CLOSE_BUTTON = "Canvas/Windows Container/Quests Window/Close Button";
    static constexpr const char* HELP_BUTTON = "Canvas/Windows Container/Quests Window/Help Button";
};

// The quests window's first opening shows its splash once; the help button shows it again.
TEST_F(TutorialRoadTest, TheQuestsWindowShowsItsSplashTheFirstTimeAndOnItsHelpButton) {
    ASSERT_NO_FATAL_FAILURE(BootToTown());
    ASSERT_TRUE(OpenQuests()) << Host().LogText();
    ASSERT_TRUE(RunUntil([] { return !OpenSplashes().empty(); })) << Host().LogText();
    // One more second gives a second splash time to turn up before the count of one is checked.
    RunFor({1.0});
    const std::vector<std::string> first = OpenSplashes();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_NE(first[0].find("Quests"), std::string::npos) << first[0];
    EXPECT_FALSE(Busy()) << "the splash's load is done";
    EXPECT_EQ(DataStorageService::Instance().Get<int>("TutorialContainer.Quests Window", -1, false), 1);
    ASSERT_TRUE(CloseQuests());

    ASSERT_TRUE(OpenQuests());
    // A splash that stays away gives nothing to wait for, so two seconds are played before the
    // list is checked.
    RunFor({2.0});
    EXPECT_TRUE(OpenSplashes().empty()) << "once per player";
    ASSERT_NE(ButtonAt(HELP_BUTTON), nullptr);
    ButtonAt(HELP_BUTTON)->onClick().Invoke();
    ASSERT_TRUE(RunUntil([] { return !OpenSplashes().empty(); })) << Host().LogText();
    RunFor({1.0});
    EXPECT_EQ(OpenSplashes(), first) << "the help button shows it again";
    EXPECT_FALSE(Busy());
    ASSERT_TRUE(CloseQuests());
    EXPECT_TRUE(OpenSplashes().empty());
}

}  // namespace
