/*
 * Checks the order and lifetime of UiEvent listeners: persistent ones run before runtime ones and
 * are switched off by index, while runtime ones are removed by the id that AddListener returned.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events/UiEvent.h"

namespace engine {
namespace {

TEST(UiEvent, PersistentListenersRunFirstAndSurviveRemoveAll) {
    UiEvent<int> event;
    std::vector<std::string> calls;
    event.AddListener([&](int v) { calls.push_back("runtime" + std::to_string(v)); });
    // Added second yet called first, so the order comes from the kind of listener, not from the
    // time it was added.
    event.AddPersistentListener([&](int v) { calls.push_back("scene" + std::to_string(v)); });
    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"scene1", "runtime1"}));

    calls.clear();
    event.RemoveAllListeners();
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"scene2"}));

    calls.clear();
    event.SetPersistentListenerState(0, false);
    event.SetPersistentListenerState(5, false);  // no such listener: ignored
    event.Invoke(3);
    EXPECT_TRUE(calls.empty());
}

TEST(UiEvent, ChangesDuringInvokeAreSafe) {
    UiEvent<> event;
    std::vector<int> calls;
    // Declared ahead of the first listener, which captures it by reference; the real id is filled
    // in below, before Invoke.
    UiEvent<>::ListenerId second = 0;
    event.AddListener([&] {
        calls.push_back(1);
        event.RemoveListener(second);                    // removed before its turn: skipped
        event.AddListener([&] { calls.push_back(3); });  // added now: waits for the next round
    });
    second = event.AddListener([&] { calls.push_back(2); });
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1}));
    calls.clear();
    event.Invoke();
    // The second round runs the listener added in the first and adds one more, which again has to
    // wait.
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
}

TEST(UiEvent, RemoveListenerTakesOnlyThatOne) {
    UiEvent<> event;
    int a = 0;
    int b = 0;
    const auto first = event.AddListener([&] { ++a; });
    event.AddListener([&] { ++b; });
    event.RemoveListener(first);
    event.RemoveListener(first);  // twice: harmless
    event.Invoke();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(event.RuntimeListenerCount(), 1);
}

}  // namespace
}  // namespace engine
