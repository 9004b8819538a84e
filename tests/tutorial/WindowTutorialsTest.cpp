/*
 * Checks the table of windows with tutorials against the content directory. The fixture packs that
 * content, then copies and initializes the bundles, so the splashes load through the same bundle
 * manager calls the tutorial code depends on. The test builds a bare hidden hierarchy from the
 * table's paths, attaches the containers to it, and compares each container's set with its entry.
 * It then loads the named splash and looks inside the loaded object.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/bundles/BundleFixture.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "support/FixturePath.h"
#include "tutorial/SplashContent.h"
#include "tutorial/TutorialContainer.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/WindowTutorials.h"
#include "ui/dialogs/VSplash.h"
#include "ui/windows/SceneUi.h"

namespace {

// The shipped content packed as the bundles.
class WindowTutorialsTest : public BundleTest {
protected:
    void SetUp() override {
        BundleTest::SetUp();
        SplashContent::Register();
        // Three steps up from the fixture directory: with R/x/y/bundles they lead to R, so
        // R/content is packed. Moving the fixtures to another depth breaks this.
        Pack(std::filesystem::path(FixturePath("bundles")).parent_path().parent_path().parent_path() /
             "content");
        ASSERT_TRUE(Copy().completed);
        ASSERT_TRUE(Initialize().completed);
    }
};

// Every window with a help button gets its container, named after the window, whose set is
// a text splash of the shipped content.
TEST_F(WindowTutorialsTest, EachWindowCarriesAShippedTextSplash) {
    engine::Transform* canvas = SceneUi::MakeCanvas("Canvas", true, 0)->transform();
    for (const WindowTutorials::Entry& entry : WindowTutorials::Windows()) {
        engine::Transform* parent = canvas;
        std::string path = entry.Path;
        // Walks a path such as P/Q/W: P and Q are reused if an earlier entry made them, otherwise
        // created, and W is left for the line after the loop. Without the reuse, a second P would
        // hide its windows from Find.
        for (auto slash = path.find('/'); slash != std::string::npos; slash = path.find('/')) {
            const std::string name = path.substr(0, slash);
            engine::Transform* found = parent->Find(name);
            parent = found ? found : SceneUi::Ui(name, parent)->transform();
            path = path.substr(slash + 1);
        }
        SceneUi::Ui(path, parent)->SetActive(false);
    }
    WindowTutorials::Attach(canvas);
    WindowTutorials::Attach(canvas);
    for (const WindowTutorials::Entry& entry : WindowTutorials::Windows()) {
        engine::Transform* window = canvas->Find(entry.Path);
        ASSERT_NE(window, nullptr) << entry.Path;
        const auto containers = window->gameObject()->GetComponents<TutorialContainer>();
        ASSERT_EQ(containers.size(), 1u) << entry.Path << ": once, however often attached";
        EXPECT_EQ(containers[0]->ContainerName(), window->gameObject()->name()) << entry.Path;
        const auto set = containers[0]->GetSplashes();
        ASSERT_TRUE(set && set->size() == 1u) << entry.Path;
        EXPECT_EQ((*set)[0].Id, entry.SplashId);
        // For a window named W the parent is W, or W(Clone) when the entry is marked as copied,
        // the suffix an instantiated object's name carries.
        EXPECT_EQ((*set)[0].Parent, window->gameObject()->name() + (entry.Copied ? "(Clone)" : ""))
            << "over its window";

        // The load is asynchronous, so its outcome is collected here while frames run; an error or
        // a load that never ends fails the test before the value is read.
        Seen<engine::Ref<engine::GameObject>> seen;
        seen.Watch(AssetBundlesManager::Instance().LoadAssetAsync<engine::GameObject>(
            TutorialManager::SplashPath(entry.SplashId)));
        ASSERT_TRUE(RunUntil([&] { return seen.Ended(); })) << entry.SplashId;
        ASSERT_FALSE(seen.error) << *seen.error;
        ASSERT_EQ(seen.values.size(), 1u);
        const engine::GameObject* splash = seen.values[0].Get();
        ASSERT_NE(splash, nullptr) << entry.SplashId;
        EXPECT_NE(splash->GetComponent<VSplash>(), nullptr) << entry.SplashId;
        const auto* text = splash->transform()->Find("Text");
        ASSERT_NE(text, nullptr) << entry.SplashId;
        EXPECT_FALSE(text->GetComponent<engine::Text>()->text().empty()) << entry.SplashId;
    }
}

}  // namespace
