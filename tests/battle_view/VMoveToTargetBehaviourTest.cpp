/*
 * Flies an effect object to a target with VMoveToTargetBehaviour and checks the path, the timing
 * and the arrival event. The effect carries a two-state machine: the mover's event leads from
 * Flying to Hit, where the Impact action records the arrival and lets the machine return to
 * Flying. Tests set the target and the path settings first, then start a flight by activating the
 * effect or calling Play, and advance virtual time.
 */
#include "battle_view/VMoveToTargetBehaviour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/fsm/Fsm.h"
#include "engine/fsm/FsmStateAction.h"
#include "engine/fsm/StateMachine.h"
#include "engine/math/Random.h"
#include "support/TestHost.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using engine::testing::VirtualSeconds;

// Counts the impacts and where the effect stood at each.
class Impact : public engine::FsmAction<Impact> {
public:
    // Both pointers must be set before the state is entered, because OnEnter writes through them
    // without a check.
    int* Count = nullptr;
    Vector3* At = nullptr;
    void OnEnter() override {
        ++*Count;
        *At = Machine().Owner()->transform()->position();
        // Finishing takes the machine back to Flying through the "FINISHED" transition. Without it
        // a second flight's arrival would find no transition and go uncounted.
        Finish();
    }
};

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class VMoveToTargetBehaviourTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The waypoints are drawn at random, so a fixed seed keeps every run on the same path.
        engine::Random::InitState(1234);
        goal = GameObject::Create("Goal")->transform();
        goal->SetPosition(Vector3(3, 0, 0));
        effect = GameObject::Create("Bolt");
        // Left inactive so that a test can choose target, path and time before the flight starts.
        effect->SetActive(false);
        auto fsm = std::make_unique<engine::Fsm>("bolt");
        fsm->AddState("Flying").AddTransition(VMoveToTargetBehaviour::TARGET_REACHED_EVENT, "Hit");
        auto impact = std::make_unique<Impact>();
        impact->Count = &impacts;
        impact->At = &impactAt;
        auto& hit = fsm->AddState("Hit");
        hit.AddAction(std::move(impact));
        hit.AddTransition("FINISHED", "Flying");
        effect->AddComponent<engine::StateMachine>()->SetFsm(std::move(fsm));
        mover = effect->AddComponent<VMoveToTargetBehaviour>();
    }
    Vector3 At() const { return effect->transform()->position(); }

    engine::Transform* goal = nullptr;
    GameObject* effect = nullptr;
    VMoveToTargetBehaviour* mover = nullptr;
    int impacts = 0;
    Vector3 impactAt;
};

TEST_F(VMoveToTargetBehaviourTest, ByDefaultThreeEqualLegsThroughTwoPointsInTheBoxThenOneImpactOnTheTarget) {
    mover->Target = goal;
    effect->SetActive(true);  // a target set before: the flight starts with the object
    // The start and the target are part of the path, so two waypoints make four points and three
    // legs.
    const auto path = mover->Waypoints();
    ASSERT_EQ(path.size(), 4u);
    EXPECT_EQ(path.front(), Vector3(0, 0, 0));
    EXPECT_EQ(path.back(), Vector3(3, 0, 0));
    for (int i : {1, 2}) {
        // The line from 0 to 3 is cut into three legs, which puts the stations at x = 1 and x = 2;
        // the random offset stays within half a unit on the other axes.
        EXPECT_NEAR(path[i].x, static_cast<float>(i), 1e-5f);  // the i-th station along the line
        EXPECT_LE(std::abs(path[i].y), 0.5f + 1e-5f);
        EXPECT_LE(std::abs(path[i].z), 0.5f + 1e-5f);
    }

    RunFor(VirtualSeconds{1.0 / 3 + 1.0 / 120});
    EXPECT_LT((At() - path[1]).magnitude(), 0.2f);  // about at the first waypoint after a third
    EXPECT_EQ(impacts, 0);
    goal->SetPosition(Vector3(9, 9, 9));  // a moving target is not followed
    // Together with the first run this makes about 1.04 s, just past the end of the one second
    // flight.
    RunFor(VirtualSeconds{0.7});
    EXPECT_EQ(impacts, 1);
    EXPECT_EQ(impactAt, Vector3(3, 0, 0));  // exactly on the target when it hits
    RunFor(VirtualSeconds{1});
    EXPECT_EQ(impacts, 1);
    EXPECT_EQ(mover->PlayCount(), 1);
}

TEST_F(VMoveToTargetBehaviourTest, TheSameSeedDrawsTheSamePath) {
    mover->Target = goal;
    effect->SetActive(true);
    const auto first = mover->Waypoints();
    // The path depends on the start point as well as on the random draws, so both are put back
    // before playing again.
    effect->transform()->SetPosition(Vector3(0, 0, 0));
    engine::Random::InitState(1234);
    mover->Play();
    EXPECT_EQ(mover->Waypoints(), first);
}

TEST_F(VMoveToTargetBehaviourTest, WithoutWaypointsTheFlightIsStraightAndTakesTheWholeTime) {
    mover->SetPath(0, 1, 1);
    mover->Time = 2.0f;
    mover->Target = goal;
    effect->SetActive(true);
    ASSERT_EQ(mover->Waypoints().size(), 2u);
    RunFor(VirtualSeconds{1.0});
    // 3 units in 2 s is 1.5 units a second, so halfway lies at 1.5. The tolerance allows for about
    // 0.04 s of frame timing.
    EXPECT_NEAR(At().x, 1.5f, 0.06f);
    EXPECT_NEAR(At().y, 0.0f, 1e-6f);
    RunFor(VirtualSeconds{1.1});
    EXPECT_EQ(impacts, 1);
}

TEST_F(VMoveToTargetBehaviourTest, WithoutATargetNothingMovesAndNothingIsSent) {
    effect->SetActive(true);
    mover->Play();
    RunFor(VirtualSeconds{2});
    EXPECT_EQ(At(), Vector3(0, 0, 0));
    EXPECT_EQ(impacts, 0);
    EXPECT_TRUE(mover->Waypoints().empty());
    EXPECT_EQ(mover->PlayCount(), 0);
}

TEST_F(VMoveToTargetBehaviourTest, DegenerateSettingsNeitherDivideByZeroNorLeaveTheTarget) {
    struct Case {
        const char* what;
        Vector3 target;
        int waypoints;
        float time;
    };
    // Each row removes something a formula might divide by: the duration, the distance, or the
    // sideways direction, since a line parallel to the up axis has a zero cross product with it.
    // The negative count must still give a flight that arrives.
    const Case cases[] = {
        {"no time", Vector3(3, 0, 0), 2, 0.0f},
        {"target on the start", Vector3(0, 0, 0), 2, 1.0f},
        {"target straight above", Vector3(0, 4, 0), 2, 1.0f},
        {"negative count", Vector3(3, 0, 0), -1, 1.0f},
    };
    // No target is set yet, so activation starts nothing and every flight comes from Play in the
    // loop.
    effect->SetActive(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        impacts = 0;
        effect->transform()->SetPosition(Vector3(0, 0, 0));
        goal->SetPosition(c.target);
        mover->SetPath(c.waypoints, 1, 1);
        mover->Time = c.time;
        mover->Target = goal;
        mover->Play();
        for (const Vector3& point : mover->Waypoints()) EXPECT_TRUE(Finite(point));
        RunFor(VirtualSeconds{c.time + 0.1});
        EXPECT_TRUE(Finite(At()));
        EXPECT_EQ(At(), c.target);
        EXPECT_EQ(impacts, 1);
    }
}

TEST_F(VMoveToTargetBehaviourTest, EachLegStartsFacingItsWaypointAndANewPlayReplacesTheFlight) {
    mover->SetPath(1, 0, 0);  // a flat box: the waypoint lies on the line
    mover->Target = goal;
    effect->SetActive(true);
    RunFrames(1);
    EXPECT_NEAR(effect->transform()->forward().x, 1.0f, 1e-4f);

    // With one waypoint the flight has two legs of half a second, so this stops it partway through
    // the first.
    RunFor(VirtualSeconds{0.25});
    goal->SetPosition(Vector3(0, 0, -5));
    mover->Play();  // from where it is now, to the new place
    RunFrames(1);
    // The new flight starts a little way along x, so its direction is close to straight back but
    // not exactly -1.
    EXPECT_LT(effect->transform()->forward().z, -0.9f);
    RunFor(VirtualSeconds{1.1});
    EXPECT_EQ(At(), Vector3(0, 0, -5));
    EXPECT_EQ(impacts, 1);  // the first flight never arrived
}

}  // namespace
