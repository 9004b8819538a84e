/*
 * Runs coroutines through the engine's frame loop and checks two things: a routine ended from
 * inside its own wait condition is not resumed, and very long chains of routines finish or get
 * torn down without deep recursion. The parameterised suites run one test body over a table that
 * pairs a case name with a callable. Routines report into state the test owns (a shared journal, a
 * counter or a vector of marks), so results stay readable after the routine's frame is gone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Time.h"
#include "engine/core/WaitInstructions.h"
#include "support/TestHost.h"

namespace engine::testing {
namespace {

using Log = std::vector<std::string>;

// Waits on a condition that, on its second check, ends its own routine in the way the case says.
class Waiter : public MonoBehaviour {
public:
    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::function<void(Waiter&)> stop;
    CoroutineHandle handle;

    Coroutine Run() {
        // The copied pointer lives in the routine's frame, so the journal is reached without going
        // through a behaviour that the stop action may have destroyed.
        auto journal = log;
        int checks = 0;
        // Reads the routine's own frame after ending it: the frame must outlive the check.
        auto stopsItself = [&] {
            journal->push_back("check " + std::to_string(++checks));
            // Stopping on the second check gives the test time to store the handle, which one of
            // the cases passes to StopCoroutine.
            if (checks < 2) return false;
            stop(*this);
            // Yields true, since checks is 2 by now: the condition claims to be met, and only the
            // stop keeps "resumed" out of the journal.
            return checks >= 2;
        };
        co_await WaitUntil{stopsItself};
        journal->push_back("resumed");
    }
};

struct StopCase {
    const char* name;
    std::function<void(Waiter&)> stop;
};

void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.name;
}

class ConditionEndsItsRoutine : public EngineTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(ConditionEndsItsRoutine, TheRoutineIsNeverResumed) {
    auto* waiter = GameObject::Create("Waiter")->AddComponent<Waiter>();
    auto log = waiter->log;
    waiter->stop = GetParam().stop;
    const CoroutineHandle handle = waiter->handle = waiter->StartCoroutine(waiter->Run());
    bool frameWentOn = false;
    // Overwritten on each late update, so it has to be checked straight after frame 1; later
    // frames would set it back to false.
    TheEngine().EveryLateUpdate([&] { frameWentOn = Time::frameCount() == 1; });
    RunFrames(1);
    EXPECT_EQ(*log, (Log{"check 1", "check 2"}));
    EXPECT_TRUE(frameWentOn);
    EXPECT_FALSE(handle.IsRunning());
    // A routine still queued would add a third check or "resumed" here.
    RunFrames(2);
    EXPECT_EQ(*log, (Log{"check 1", "check 2"}));
}

const StopCase kStops[] = {
    {"DestroysItsObject", [](Waiter& w) { Object::Destroy(w.gameObject()); }},
    {"DestroysItsBehaviour", [](Waiter& w) { Object::Destroy(&w); }},
    {"DeactivatesItsObject", [](Waiter& w) { w.gameObject()->SetActive(false); }},
    {"StopsItsRoutine", [](Waiter& w) { w.StopCoroutine(w.handle); }},
    {"StopsEveryRoutine", [](Waiter& w) { w.StopAllCoroutines(); }},
};

INSTANTIATE_TEST_SUITE_P(Engine, ConditionEndsItsRoutine, ::testing::ValuesIn(kStops),
                         [](const auto& info) { return std::string(info.param.name); });

// Routines that hand over to each other without waiting: the hand-off must not grow the stack.
constexpr int kDepth = 50000;

Coroutine Leaf(int* finished) {
    ++*finished;
    co_return;
}

// Counts on the way back up, once per level: a depth of 2 adds 3.
Coroutine Chain(int depth, int* finished) {
    if (depth > 0) co_await Chain(depth - 1, finished);
    ++*finished;
}

// The innermost level waits a frame, so the start returns with nothing counted and the whole chain
// unwinds in the frame that follows.
Coroutine ChainWaitingAtTheBottom(int depth, int* finished) {
    if (depth > 0)
        co_await ChainWaitingAtTheBottom(depth - 1, finished);
    else
        co_await WaitForNextFrame{};
    ++*finished;
}

Coroutine InARow(int count, int* finished) {
    for (int i = 0; i < count; ++i) co_await Leaf(finished);
}

struct HandOffCase {
    const char* name;
    std::function<Coroutine(int*)> make;
    int finishedAtOnce;
};

void PrintTo(const HandOffCase& c, std::ostream* os) {
    *os << c.name;
}

using CoroutineTest = EngineTest;

class HandOff : public EngineTest, public ::testing::WithParamInterface<HandOffCase> {};

TEST_P(HandOff, ManyRoutinesFinishingWithoutWaitingKeepTheStackFlat) {
    int finished = 0;
    auto handle = TheEngine().StartCoroutine(GetParam().make(&finished));
    EXPECT_EQ(finished, GetParam().finishedAtOnce);
    RunFrames(1);
    // The total is 50001 in each case: the nested chains count depths 0 to 50000, and the row is
    // given kDepth + 1 leaves.
    EXPECT_EQ(finished, kDepth + 1);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(TheEngine().Coroutines().Count(), 0u);
}

const HandOffCase kHandOffs[] = {
    {"NestedDeep", [](int* f) { return Chain(kDepth, f); }, kDepth + 1},
    {"NestedDeepUnwindingAfterAWait", [](int* f) { return ChainWaitingAtTheBottom(kDepth, f); }, 0},
    {"OneAfterAnother", [](int* f) { return InARow(kDepth + 1, f); }, kDepth + 1},
};

INSTANTIATE_TEST_SUITE_P(Engine, HandOff, ::testing::ValuesIn(kHandOffs),
                         [](const auto& info) { return std::string(info.param.name); });

// Leaves a mark in its caller's journal when its frame goes, as a guard a routine holds would.
struct LeavesAMark {
    std::vector<int>* gone;
    int depth;
    ~LeavesAMark() { gone->push_back(depth); }
};

// The mark is made before the await, so it sits in the suspended frame and its destructor runs
// when that frame is destroyed.
Coroutine GuardedChain(int depth, std::vector<int>* gone) {
    LeavesAMark mark{gone, depth};
    if (depth > 0)
        co_await GuardedChain(depth - 1, gone);
    else
        co_await WaitForSeconds{60.0};
}

TEST_F(CoroutineTest, StoppingADeepChainFreesItInnermostFirstWithAFlatStack) {
    std::vector<int> gone;
    auto handle = TheEngine().StartCoroutine(GuardedChain(kDepth, &gone));
    RunFrames(1);
    ASSERT_TRUE(handle.IsRunning());
    TheEngine().StopCoroutine(handle);
    ASSERT_EQ(gone.size(), static_cast<std::size_t>(kDepth + 1));
    EXPECT_EQ(gone.front(), 0) << "the innermost routine's frame goes first";
    EXPECT_EQ(gone.back(), kDepth);
    EXPECT_TRUE(std::is_sorted(gone.begin(), gone.end()));
}

TEST_F(CoroutineTest, ADeepChainStillWaitingWhenTheEngineGoesIsFreedWithAFlatStack) {
    std::vector<int> gone;
    TheEngine().StartCoroutine(GuardedChain(kDepth, &gone));
    RunFrames(1);
    // Clearing has to happen while gone is in scope, because the marks write into that local
    // vector.
    TheEngine().Coroutines().Clear();
    EXPECT_EQ(gone.size(), static_cast<std::size_t>(kDepth + 1));
}

}  // namespace
}  // namespace engine::testing
