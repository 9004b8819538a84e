/*
 * Checks what a LifecycleTrigger reports when its object is switched on, switched off or
 * destroyed. Watch turns the three streams into labelled journal lines, and its users compare the
 * whole journal, so a missing, extra or misplaced line fails the test. Destruction is reported
 * inside Object::Destroy; running a frame afterwards shows that nothing is reported twice.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/LifecycleTrigger.h"
#include "engine/core/Object.h"
#include "rx/CompositeDisposable.h"
#include "support/TestHost.h"

namespace engine::testing {
namespace {

using Journal = std::vector<std::string>;

class LifecycleTriggerTest : public EngineTest {
protected:
    // Records what the trigger of `object` reports, each line prefixed with `label`.
    void Watch(GameObject& object, const std::string& label) {
        auto& trigger = LifecycleTrigger::Of(object);
        // Capturing by value copies `label`; a captured reference would dangle, since callers pass
        // a literal whose temporary string dies once Watch has returned.
        subscriptions.Add(trigger.OnEnableAsObservable().Subscribe(
            [=, this](rx::Unit) { journal.push_back(label + " enabled"); }));
        subscriptions.Add(trigger.OnDisableAsObservable().Subscribe(
            [=, this](rx::Unit) { journal.push_back(label + " disabled"); }));
        subscriptions.Add(trigger.OnDestroyAsObservable().Subscribe(
            [=, this](rx::Unit) { journal.push_back(label + " destroyed"); }, nullptr,
            [=, this] { journal.push_back(label + " completed"); }));
    }

    Journal journal;
    // Declared after `journal` and so destroyed before it, while the vector its callbacks write to
    // still exists.
    rx::CompositeDisposable subscriptions;
};

TEST_F(LifecycleTriggerTest, AWindowThatStartsInactiveReportsEachSwitchAndItsDestruction) {
    auto* window = GameObject::Create("Window");
    window->SetActive(false);
    Watch(*window, "window");
    EXPECT_TRUE(journal.empty());

    window->SetActive(true);
    window->SetActive(false);
    window->SetActive(true);
    Object::Destroy(window);
    // Three switches give three lines; destroying the window while active adds its disable, the
    // destruction and the completion, six in all.
    EXPECT_EQ(journal, (Journal{"window enabled", "window disabled", "window enabled", "window disabled",
                                "window destroyed", "window completed"}))
        << "destruction is reported at once, after the disable";
    RunFrames(1);
    EXPECT_EQ(journal.size(), 6u);
}

TEST_F(LifecycleTriggerTest, AnObjectNeverActiveStillReportsItsDestruction) {
    auto* parent = GameObject::Create("Parent");
    parent->SetActive(false);
    // Created under an inactive parent, the child is never active in the hierarchy, so no disabled
    // line precedes its destruction.
    auto* child = GameObject::Create("Child", parent->transform());
    Watch(*child, "child");
    Object::Destroy(parent);
    EXPECT_EQ(journal, (Journal{"child destroyed", "child completed"}));
}

TEST_F(LifecycleTriggerTest, ALateSubscriberToTheDestructionIsAnsweredAtOnce) {
    auto* dialog = GameObject::Create("Dialog");
    // Keeps the stream rather than the trigger, because the object is gone by the time of the late
    // Subscribe.
    auto gone = LifecycleTrigger::Of(*dialog).OnDestroyAsObservable();
    Object::Destroy(dialog);
    RunFrames(1);
    int values = 0;
    bool completed = false;
    auto late = gone.Subscribe([&](rx::Unit) { ++values; }, nullptr, [&] { completed = true; });
    EXPECT_EQ(values, 1);
    EXPECT_TRUE(completed);
}

TEST_F(LifecycleTriggerTest, AFirstTriggerOnADestroyedObjectAnswersAtOnceAndNeverLives) {
    auto* dialog = GameObject::Create("Dialog");
    Object::Destroy(dialog);
    // The pointer can still be followed here: Destroy ends the object at once, but its memory
    // lasts until a frame has run.
    auto& trigger = LifecycleTrigger::Of(*dialog);
    EXPECT_FALSE(trigger.IsAlive());
    EXPECT_FALSE(trigger.isActiveAndEnabled());
    Watch(*dialog, "dialog");
    EXPECT_EQ(journal, (Journal{"dialog destroyed", "dialog completed"}));
    RunFrames(1);
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(LifecycleTriggerTest, ACopyHasItsOwnTriggerWithoutTheOriginalsWatchers) {
    auto* original = GameObject::Create("Panel");
    Watch(*original, "original");
    auto* copy = Object::Instantiate(original);
    Watch(*copy, "copy");
    EXPECT_EQ(&LifecycleTrigger::Of(*copy), copy->GetComponent<LifecycleTrigger>());
    EXPECT_EQ(copy->GetComponents<LifecycleTrigger>().size(), 1u);

    Object::Destroy(copy);
    // No line labelled original appears, so Instantiate did not carry the watchers over to the
    // copy.
    EXPECT_EQ(journal, (Journal{"copy disabled", "copy destroyed", "copy completed"}));
    journal.clear();
    original->SetActive(false);
    EXPECT_EQ(journal, (Journal{"original disabled"}));
}

TEST_F(LifecycleTriggerTest, AThrowingWatcherOfTheDestructionIsLoggedAndTheOthersStillHear) {
    auto* view = GameObject::Create("View");
    auto& trigger = LifecycleTrigger::Of(*view);
    // Subscribed ahead of `second`, so that an exception escaping from here would keep `second`
    // from being reached.
    auto first = trigger.OnDestroyAsObservable().Subscribe(
        [](rx::Unit) { throw std::runtime_error("watcher failed"); });
    int heard = 0;
    auto second = trigger.OnDestroyAsObservable().Subscribe([&](rx::Unit) { ++heard; });
    Object::Destroy(view);
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(HasLog("watcher failed"));
}

}  // namespace
}  // namespace engine::testing
