/*
 * Drives the scene manager by registering scenes as builder callbacks, asking for loads or
 * unloads, running frames and checking what is left alive. Object hooks and scene events write
 * into one shared journal of strings, so a single comparison covers their order relative to each
 * other. A load request only takes effect during a later frame, so a test must run frames between
 * asking and looking. Tests that compare the journal clear it first, to drop the entries made
 * while setting up.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/LifecycleRecorder.h"
#include "engine/core/SceneManager.h"
#include "rx/Disposable.h"
#include "support/TestHost.h"

namespace engine::testing {
namespace {

// Registration order gives the build indices these tests rely on: Boot is 0 and Town is 1.
class SceneTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::RegisterScene(
            "Boot", [] { GameObject::Create("BootObject")->AddComponent<LifecycleRecorder>(); });
        SceneManager::RegisterScene("Town", [] {
            auto* hall = GameObject::Create("Hall");
            hall->AddComponent<LifecycleRecorder>();
            // Passing Hall's transform makes Door its child, so Town has one root and a two-level
            // hierarchy whose hook order can be checked.
            GameObject::Create("Door", hall->transform())->AddComponent<LifecycleRecorder>();
        });
        // An additive load is marked by a suffix: Town loaded alone gives "loaded Town", and added
        // to other scenes it gives "loaded Town +".
        _subscriptions.push_back(SceneManager::sceneLoaded().Add([](Scene scene, LoadSceneMode mode) {
            LifecycleRecorder::Journal().push_back("loaded " + scene.name() +
                                                   (mode == LoadSceneMode::Single ? "" : " +"));
        }));
        _subscriptions.push_back(SceneManager::sceneUnloaded().Add(
            [](Scene scene) { LifecycleRecorder::Journal().push_back("unloaded " + scene.name()); }));
        _subscriptions.push_back(SceneManager::activeSceneChanged().Add([](Scene from, Scene to) {
            LifecycleRecorder::Journal().push_back("active " + from.name() + " -> " + to.name());
        }));
    }
    void TearDown() override {
        // The handlers are removed before the base fixture tears down, so scene events raised
        // during that teardown do not reach them.
        for (auto& d : _subscriptions) d.Dispose();
        EngineTest::TearDown();
    }

    LifecycleJournalScope journal;
    std::vector<rx::Disposable> _subscriptions;
};

TEST_F(SceneTest, SingleLoadHappensNextFrameInOrderAndKeepsPersistentObjects) {
    ASSERT_TRUE(SceneManager::LoadScene(0));
    RunFrames(1);
    // Kept is made after Boot has loaded, so it starts out in the scene about to be replaced. The
    // extra frame below lets its startup hooks finish before the journal is cleared.
    auto* kept = GameObject::Create("Kept");
    kept->AddComponent<LifecycleRecorder>();
    Object::DontDestroyOnLoad(kept);
    RunFrames(1);
    // The Ref turns false once its object is destroyed, which lets the test see both that the load
    // waits and that it later removes the object.
    Ref<GameObject> bootObject = GameObject::Find("BootObject");
    ASSERT_TRUE(bootObject);
    LifecycleRecorder::Journal().clear();

    ASSERT_TRUE(SceneManager::LoadScene("Town"));
    EXPECT_TRUE(bootObject) << "a load waits for the next frame";
    RunFrames(1);

    // The old scene is taken down completely before the new one wakes. Each object gets Awake and
    // OnEnable together, parent before child, then the loaded event comes before the active scene
    // change, and Start runs last, still within the same frame. Kept adds no entry because it is
    // neither disabled nor woken again.
    EXPECT_EQ(LifecycleRecorder::Journal(),
              (std::vector<std::string>{"BootObject.OnDisable", "BootObject.OnDestroy", "unloaded Boot",
                                        "Hall.Awake", "Hall.OnEnable", "Door.Awake", "Door.OnEnable",
                                        "loaded Town", "active Boot -> Town", "Hall.Start", "Door.Start"}));
    EXPECT_FALSE(bootObject);
    EXPECT_EQ(GameObject::Find("Kept"), kept);
    EXPECT_EQ(kept->scene().name(), "DontDestroyOnLoad");
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Town");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_NE(GameObject::Find("/Hall/Door"), nullptr);
}

TEST_F(SceneTest, OnlyRootObjectsCanBeKept) {
    SceneManager::LoadScene("Boot");
    RunFrames(1);
    auto* root = GameObject::Create("Root");
    Ref<GameObject> child = GameObject::Create("Child", root->transform());
    // The call on a child is logged and has no other effect: the child stays in Boot under Root
    // and goes away with it when Town replaces the scene.
    Object::DontDestroyOnLoad(child.Get());
    EXPECT_TRUE(HasLog("DontDestroyOnLoad only works for root GameObjects"));
    SceneManager::LoadScene("Town");
    RunFrames(1);
    EXPECT_FALSE(child);
}

TEST_F(SceneTest, AsyncLoadReportsProgressAndWaitsForActivation) {
    auto operation = SceneManager::LoadSceneAsync("Town");
    // Activation must be held back before any frame runs, or the load could finish before the
    // progress is sampled.
    operation.SetAllowSceneActivation(false);
    bool completed = false;
    operation.OnCompleted([&] { completed = true; });
    std::vector<float> progress{operation.progress()};
    for (int i = 0; i < 3; ++i) {
        RunFrames(1);
        progress.push_back(operation.progress());
    }
    // The first sample is taken before any frame and the other three after one frame each.
    // Progress stops at 0.9 for as long as activation is held back, and Town's builder has not run
    // by then, so Hall cannot be found.
    EXPECT_EQ(progress, (std::vector<float>{0.0f, 0.9f, 0.9f, 0.9f}));
    EXPECT_EQ(GameObject::Find("Hall"), nullptr);
    EXPECT_FALSE(completed);

    operation.SetAllowSceneActivation(true);
    RunFrames(1);
    EXPECT_TRUE(operation.isDone());
    EXPECT_EQ(operation.progress(), 1.0f);
    EXPECT_TRUE(completed);
    EXPECT_NE(GameObject::Find("Hall"), nullptr);
}

TEST_F(SceneTest, AdditiveLoadsAndUnloads) {
    SceneManager::LoadScene("Boot");
    // Both requests are made in the same frame and carried out in order by the next one: Boot
    // replaces the starting scene, then Town is added beside it. An additive load leaves the
    // active scene alone.
    SceneManager::LoadScene("Town", LoadSceneMode::Additive);
    RunFrames(1);
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Boot");
    Ref<GameObject> hall = GameObject::Find("Hall");
    ASSERT_TRUE(hall);

    auto unload = SceneManager::UnloadSceneAsync(SceneManager::GetSceneByName("Town"));
    RunUntil([&] { return unload.isDone(); }, {1.0});
    EXPECT_FALSE(hall);
    EXPECT_EQ(SceneManager::sceneCount(), 1);

    // Boot is now the only scene, so the request is refused with an invalid operation and a log
    // line.
    auto refused = SceneManager::UnloadSceneAsync(SceneManager::GetActiveScene());
    EXPECT_FALSE(refused.IsValid());
    EXPECT_TRUE(HasLog("Unloading the last loaded scene is not supported"));
}

TEST_F(SceneTest, UnloadingTheActiveSceneRaisesTheChange) {
    SceneManager::LoadScene("Boot");
    SceneManager::LoadScene("Town", LoadSceneMode::Additive);
    RunFrames(1);
    ASSERT_TRUE(SceneManager::SetActiveScene(SceneManager::GetSceneByName("Town")));
    // This also drops the entry that SetActiveScene has just caused, leaving only what the unload
    // produces.
    LifecycleRecorder::Journal().clear();

    auto unload = SceneManager::UnloadSceneAsync(SceneManager::GetActiveScene());
    RunUntil([&] { return unload.isDone(); }, {1.0});
    // The whole hierarchy is disabled before any of it is destroyed, parent first in both passes.
    // The active scene moves on only after the unloaded event, and the scene that has gone can
    // still give its name to the listener.
    EXPECT_EQ(LifecycleRecorder::Journal(),
              (std::vector<std::string>{"Hall.OnDisable", "Door.OnDisable", "Hall.OnDestroy",
                                        "Door.OnDestroy", "unloaded Town", "active Town -> Boot"}));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Boot");
}

TEST_F(SceneTest, ALoadAskedForDuringALoadWaitsForTheNextFrame) {
    int loads = 0;
    SceneManager::RegisterScene("Loop", [&loads] {
        // The hook is assigned after AddComponent returns, so the test depends on Awake being held
        // back until the builder has passed this statement.
        GameObject::Create("Looper")->AddComponent<LifecycleRecorder>()->onAwake =
            [&loads](LifecycleRecorder&) {
                // The limit ends the chain: if loads could nest within one frame, the count would
                // reach 10 and fail the check below instead of never returning.
                if (++loads < 10) SceneManager::LoadScene("Loop");
            };
    });
    SceneManager::LoadScene("Loop");
    RunFrames(1);
    EXPECT_EQ(loads, 1) << "a scene that reloads itself from Awake must let the frame end";
    RunFrames(2);
    EXPECT_EQ(loads, 3);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
}

TEST_F(SceneTest, ARootKeptByAHookOfItsUnloadingSceneSurvives) {
    SceneManager::RegisterScene("Camp", [] {
        auto* fire = GameObject::Create("Fire");
        GameObject::Create("Tent");
        // Tent is looked up by name here, so it must still be alive when Fire is destroyed. The
        // hook then moves it out of the scene in the middle of the unload, which therefore cannot
        // rely on a list of roots taken beforehand.
        fire->AddComponent<LifecycleRecorder>()->onDestroy = [](LifecycleRecorder&) {
            Object::DontDestroyOnLoad(GameObject::Find("Tent"));
        };
    });
    SceneManager::LoadScene("Camp");
    RunFrames(1);
    SceneManager::LoadScene("Boot");
    RunFrames(1);
    Ref<GameObject> tent = GameObject::Find("Tent");
    ASSERT_TRUE(tent) << "a root moved out of the scene while it unloads is no longer the scene's";
    EXPECT_EQ(tent->scene().name(), "DontDestroyOnLoad");
}

TEST_F(SceneTest, UnknownScenesAreRefused) {
    struct Case {
        std::function<bool()> load;
        const char* logged;
    };
    const Case cases[] = {
        {[] { return SceneManager::LoadScene("Nowhere"); }, "Scene 'Nowhere' couldn't be loaded"},
        {[] { return SceneManager::LoadScene(7); }, "build index 7 couldn't be loaded"},
        {[] { return SceneManager::LoadSceneAsync("Nowhere").IsValid(); },
         "Scene 'Nowhere' couldn't be loaded"},
    };
    for (const auto& c : cases) {
        // The first and last cases expect the same text, so a line left from an earlier case would
        // hide a missing one.
        Host().ClearLog();
        EXPECT_FALSE(c.load());
        EXPECT_TRUE(HasLog(c.logged)) << c.logged;
    }
    // Registration returns the build index, or -1 when the name is already used or the index is
    // taken, as index 1 is by Town. A free index may leave a gap: 5 is accepted, yet the count is
    // 3 because it counts scenes, not the highest index plus one.
    EXPECT_EQ(SceneManager::RegisterScene("Town", [] {}), -1);
    EXPECT_EQ(SceneManager::RegisterScene(
                  "Other", [] {}, 1),
              -1);
    EXPECT_EQ(SceneManager::RegisterScene(
                  "Other", [] {}, 5),
              5);
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 3);
}

TEST_F(SceneTest, ObjectsCreatedOutsideAnyLoadGoToTheActiveScene) {
    Ref<GameObject> loose = GameObject::Create("Loose");
    EXPECT_EQ(loose->scene(), SceneManager::GetActiveScene());
    SceneManager::LoadScene("Boot");
    RunFrames(1);
    EXPECT_FALSE(loose) << "a single load replaces the starting scene too";
    // With no load running, a new object joins whichever scene is active at that moment, which is
    // now Boot.
    EXPECT_EQ(GameObject::Create("Later")->scene().name(), "Boot");
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

using SceneListenerTest = EngineTest;

// The listener throws in the middle of the load. The exception has to end up in the log without
// stopping the operation from completing or later frames from running.
TEST_F(SceneListenerTest, AFailingListenerIsLoggedAndTheLoadStillCompletes) {
    SceneManager::RegisterScene("Only", [] { GameObject::Create("Thing"); });
    auto listener =
        SceneManager::sceneLoaded().Add([](Scene, LoadSceneMode) { throw std::runtime_error("listener"); });
    auto operation = SceneManager::LoadSceneAsync("Only");
    RunFrames(2);
    EXPECT_TRUE(operation.isDone());
    EXPECT_NE(GameObject::Find("Thing"), nullptr);
    EXPECT_TRUE(HasLog("listener"));
    RunFrames(1);
    listener.Dispose();
}

}  // namespace
}  // namespace engine::testing
