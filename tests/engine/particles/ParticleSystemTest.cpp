/*
 * Runs particle effects through simulated time and checks when they emit, hold particles, stop and
 * restart, alone and as a tree. The fixture silences three nested systems and gives them a rate of
 * 10 a second and a lifetime of 1 second, so expected counts follow from the time run. The later
 * tests push rates, durations and limits to extremes. The last one covers the interface version,
 * which brings its own particle system and takes its sorting order from a canvas above it.
 */
#include "engine/particles/ParticleSystem.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/particles/UIParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "support/TestHost.h"

namespace engine {
namespace {

class Particles : public testing::EngineTest {
protected:
    // A root effect with two child effects; nothing plays until asked.
    void SetUp() override {
        EngineTest::SetUp();
        auto* o = GameObject::Create("spin");
        root = Effect(o);
        child1 = Effect(GameObject::Create("sparks", o->transform()));
        // Parented to the first child, not to the root, so a call on the root has to pass through
        // two levels to reach it.
        child2 = Effect(GameObject::Create("smoke", child1->transform()));
    }
    // A system starts playing as soon as it is added, so it is stopped and cleared first;
    // otherwise the tests would begin with effects already running.
    static ParticleSystem* Effect(GameObject* o) {
        auto* p = o->AddComponent<ParticleSystem>();
        p->Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
        p->SetStartLifetime(1.0f);
        p->SetRateOverTime(10.0f);
        return p;
    }
    ParticleSystem* root = nullptr;
    ParticleSystem* child1 = nullptr;
    ParticleSystem* child2 = nullptr;
};

TEST_F(Particles, PlayAndStopReachTheChildrenUnlessToldOtherwise) {
    root->Play();
    EXPECT_TRUE(child2->isPlaying());
    // Passing false leaves the children playing. The later Stop() must still reach them although
    // the root itself has already stopped.
    root->Stop(false);
    EXPECT_FALSE(root->isPlaying());
    EXPECT_TRUE(child1->isPlaying());
    root->Stop();
    EXPECT_FALSE(child2->isPlaying());
}

TEST_F(Particles, StopEmittingLetsParticlesLiveOutClearRemovesThem) {
    root->Play();
    // Half a second at 10 a second gives 5 particles, and none has yet reached its lifetime of 1
    // second.
    RunFor({0.5});
    EXPECT_EQ(root->particleCount(), 5);
    root->Stop(true, ParticleSystemStopBehavior::StopEmitting);
    EXPECT_FALSE(root->isEmitting());
    EXPECT_TRUE(root->IsAlive());
    // The youngest particle was born before the stop, so 1.1 seconds outlasts them all.
    RunFor({1.1});
    EXPECT_EQ(root->particleCount(), 0);
    EXPECT_TRUE(root->isStopped());
    root->Play();
    RunFor({0.5});
    root->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(child1->particleCount(), 0);
    EXPECT_FALSE(root->IsAlive());
}

TEST_F(Particles, ANonLoopingEffectEndsAfterItsDurationAndItsLastParticle) {
    root->SetLoop(false);
    root->SetDuration(0.5f);
    root->Play(false);
    // Emission ends at 0.5 s, but the oldest particle is at most 0.6 s old. The last can live
    // until about 1.5 s, which the second run, ending at 1.6 s, goes past.
    RunFor({0.6});
    EXPECT_FALSE(root->isEmitting());
    EXPECT_TRUE(root->isPlaying()) << "its particles are still out";
    EXPECT_GT(root->particleCount(), 0);
    RunFor({1.0});
    EXPECT_FALSE(root->isPlaying());
}

TEST_F(Particles, EmissionOffKeepsPlayingWithoutNewParticles) {
    root->SetEmissionEnabled(false);
    root->Play(false);
    RunFor({0.5});
    EXPECT_TRUE(root->isPlaying());
    EXPECT_EQ(root->particleCount(), 0);
}

TEST_F(Particles, SwitchingTheObjectOffAndOnRestartsTheBurst) {
    root->Play();
    RunFor({0.5});
    // Deactivation discards the particles at once, and activation starts again from time zero
    // instead of resuming.
    root->gameObject()->SetActive(false);
    EXPECT_EQ(root->particleCount(), 0);
    root->gameObject()->SetActive(true);
    EXPECT_TRUE(child2->isPlaying()) << "play on awake, each system by itself";
    EXPECT_FLOAT_EQ(root->time(), 0.0f);
}

TEST_F(Particles, AHugeRateFillsUpToTheMaximum) {
    // In one frame these rates ask for more particles than an int can hold, and 3e38 is close to
    // the largest float. The count has to be limited to the free room before it is converted.
    for (float rate : {1e12f, 3e38f}) {
        root->Clear(false);
        root->SetMaxParticles(1000);
        root->SetRateOverTime(rate);
        root->Play(false);
        RunFrames(1);
        EXPECT_EQ(root->particleCount(), 1000) << rate;
        RunFrames(1);
        EXPECT_EQ(root->particleCount(), 1000) << rate;
        root->Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
    }
}

TEST_F(Particles, DurationAndLifetimeAreKeptSane) {
    root->SetDuration(-1.0f);
    root->SetStartLifetime(-2.0f);
    root->SetMaxParticles(3);
    EXPECT_FLOAT_EQ(root->duration(), ParticleSystem::kMinDuration);
    EXPECT_FLOAT_EQ(root->startLifetime(), 0.0f);
    root->SetStartLifetime(10.0f);
    root->Play(false);
    // 2 seconds at 10 a second ask for 20 particles, and with a lifetime of 10 seconds none dies
    // to make room.
    RunFor({2.0});
    EXPECT_EQ(root->particleCount(), 3) << "capped at maxParticles";

    // 1e12 a second is 1.7e10 in a frame, more than an int counts: the room fills, no more.
    root->Clear(false);
    root->SetRateOverTime(1e12f);
    RunFrames(1);
    EXPECT_EQ(root->particleCount(), 3);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

class InterfaceParticles : public testing::EngineTest {};

TEST_F(InterfaceParticles, DrawInTheNearestCanvasAndBringTheirParticleSystem) {
    auto* canvasObject = GameObject::Create("TouchParticlesCanvas");
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->SetSortingOrder(7);
    auto* tap = GameObject::Create("Tap", canvasObject->transform())->AddComponent<UIParticleSystem>();
    ASSERT_NE(tap->particleSystem(), nullptr) << "added when it woke";
    EXPECT_EQ(tap->canvas(), canvas);
    EXPECT_EQ(tap->sortingOrder(), 7);
    EXPECT_TRUE(tap->particleSystem()->isPlaying());

    auto* loose = GameObject::Create("Loose")->AddComponent<UIParticleSystem>();
    EXPECT_EQ(loose->canvas(), nullptr);
    EXPECT_EQ(loose->sortingOrder(), 0);
    // The canvas follows the current parents: the new parent has none above it, so the one found
    // earlier must not be kept.
    tap->transform()->SetParent(loose->transform());
    EXPECT_EQ(tap->canvas(), nullptr);
}

}  // namespace
}  // namespace engine
