/*
 * Exercises WhileAlive, which ties a member function or callable to an object so that calls made
 * after the object is destroyed do nothing, and AliveGuard, which reads true until that moment.
 * The tests put a Listener on a game object of its own and read what the callbacks did from its
 * heard list or from local variables. Destroy counts for callbacks and guards at once, while the
 * memory goes at the end of the frame, so several tests look both before and after RunFrames(1).
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/WhileAlive.h"
#include "rx/Event.h"
#include "support/TestHost.h"

namespace engine::testing {
namespace {

class Listener : public MonoBehaviour {
public:
    std::vector<std::string> heard;
    void Hear(const std::string& word) { heard.push_back(word); }
};

// Counts the copies made of it, so a test sees an argument passed on without one.
struct Counted {
    std::shared_ptr<int> copies = std::make_shared<int>(0);
    Counted() = default;
    // The counter is shared between the original and its copies, so a copy made deep inside the
    // wrapper still shows in the test's own object.
    Counted(const Counted& other) : copies(other.copies) { ++*copies; }
    Counted(Counted&&) = default;
};

class WhileAliveTest : public EngineTest {
protected:
    Listener* Make() { return GameObject::Create("Listener")->AddComponent<Listener>(); }
};

TEST_F(WhileAliveTest, AMemberOrACallableRunsWithItsObjectWhileTheObjectLives) {
    Listener* listener = Make();
    rx::Event<const std::string&> said;
    said.Add(WhileAlive(listener, &Listener::Hear));
    said.Add(WhileAlive(listener, [](Listener& me, const std::string& word) { me.heard.push_back(word + "!"); }));
    const std::function<void()> plain = WhileAlive(listener, [](Listener& me) { me.heard.push_back("plain"); });

    said.Raise("hello");
    plain();

    EXPECT_EQ(listener->heard, (std::vector<std::string>{"hello", "hello!", "plain"}));
}

TEST_F(WhileAliveTest, NothingRunsOnceTheObjectIsDestroyed) {
    struct Case {
        const char* name;
        bool destroyTheGameObject;
        bool freeIt;
    };
    for (const Case& c : {Case{"the component", false, false}, Case{"its game object", true, false},
                          Case{"freed at the end of the frame", true, true}}) {
        SCOPED_TRACE(c.name);
        Listener* listener = Make();
        // Kept outside the listener, because in the last case the listener's memory is gone by the
        // time the count is read.
        int calls = 0;
        const std::function<void(const std::string&)> hear =
            WhileAlive(listener, [&calls](Listener& me, const std::string& word) {
                ++calls;
                me.Hear(word);
            });
        hear("before");
        if (c.destroyTheGameObject)
            Object::Destroy(listener->gameObject());
        else
            Object::Destroy(listener);
        // Without this frame the listener is destroyed but still in memory; with it, the callback
        // has to decide without reading the listener.
        if (c.freeIt) RunFrames(1);

        hear("after");
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(WhileAliveTest, AnObjectDestroyedByItsCallFinishesThatCallAndGetsNoOther) {
    Listener* listener = Make();
    rx::Event<> raised;
    std::vector<std::string> steps;
    raised.Add(WhileAlive(listener, [&steps](Listener& me) {
        const AliveGuard alive(me);
        Object::Destroy(me.gameObject());
        // Memory stays until the end of the frame: the call may still tidy up, but it sees the object gone.
        steps.push_back(alive ? "alive" : "gone");
        me.Hear("tidied");
        steps.push_back(me.heard.back());
    }));

    // Only the first raise runs the body: the second meets an object destroyed in the same frame,
    // the third one that is already freed.
    raised.Raise();
    raised.Raise();
    RunFrames(1);
    raised.Raise();

    EXPECT_EQ(steps, (std::vector<std::string>{"gone", "tidied"}));
}

TEST_F(WhileAliveTest, ArgumentsArePassedOnAsGiven) {
    Listener* listener = Make();

    int total = 0;
    // The reference goes through as a reference, so 0 + 5 lands in the test's own variable.
    WhileAlive(listener, [](Listener&, int& into, int add) { into += add; })(total, 5);
    EXPECT_EQ(total, 5);

    auto owned = std::make_unique<int>(7);
    int taken = 0;
    WhileAlive(listener, [&taken](Listener&, std::unique_ptr<int> value) { taken = *value; })(std::move(owned));
    EXPECT_EQ(taken, 7);
    // A move-only argument can reach the parameter only by being moved, which leaves the source
    // null.
    EXPECT_EQ(owned, nullptr);

    Counted counted;
    WhileAlive(listener, [](Listener&, const Counted&) {})(counted);
    WhileAlive(listener, [](Listener&, Counted) {})(Counted{});
    EXPECT_EQ(*counted.copies, 0);
}

TEST_F(WhileAliveTest, CopiesOfTheCallbackFollowTheSameObject) {
    Listener* listener = Make();
    const auto hear = WhileAlive(listener, &Listener::Hear);
    const std::function<void(const std::string&)> copy = hear;
    copy("one");
    Object::Destroy(listener);
    copy("two");
    hear("three");
    // No frame has run since Destroy, so the listener's memory can still be read here.
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"one"}));
}

TEST_F(WhileAliveTest, AGuardReadsAliveUntilTheDestroyOfItsObjectOrOfWhatOwnsIt) {
    Listener* component = Make();
    GameObject* object = component->gameObject();
    const AliveGuard ofComponent(component);
    const AliveGuard ofObject(*object);
    EXPECT_TRUE(ofComponent);
    EXPECT_TRUE(ofObject);

    Object::Destroy(object);
    EXPECT_FALSE(ofComponent);
    EXPECT_FALSE(ofObject);
    RunFrames(1);
    // The component is freed by now, so the guard has to answer without looking into it.
    EXPECT_FALSE(ofComponent);

    EXPECT_FALSE(AliveGuard(static_cast<const Object*>(nullptr)));
}

}  // namespace
}  // namespace engine::testing
