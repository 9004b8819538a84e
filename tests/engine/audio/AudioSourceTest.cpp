/*
 * Plays clips through an AudioSource while the test host runs the engine for a given number of
 * seconds, then compares the source's state with the log kept by the AudioMixer singleton. The log
 * shows what isPlaying cannot: when a sound ended, at what volume it was heard and how often it
 * started. The fixture supplies a one-second clip, so expected end times can be read straight from
 * the pitch.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "support/TestHost.h"

namespace engine {
namespace {

using Kind = AudioRecord::Kind;

class AudioTimeline : public testing::EngineTest {
protected:
    AudioSource* Source(float pitch = 1.0f, bool loop = false) {
        auto* s = GameObject::Create("music")->AddComponent<AudioSource>();
        // Play on awake is turned off so that each test decides when the clip starts.
        s->SetPlayOnAwake(false);
        s->SetClip(&clip);
        s->SetPitch(pitch);
        s->SetLoop(loop);
        return s;
    }
    AudioClip clip{"theme", 1.0f};
};

struct PlayCase {
    const char* name;
    float pitch;
    bool loop;
    double after;
    bool playing;
};

class AudioPlayCases : public AudioTimeline, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(AudioPlayCases, PlaysForTheClipLengthOverPitch) {
    auto* s = Source(GetParam().pitch, GetParam().loop);
    s->Play();
    RunFor({GetParam().after});
    EXPECT_EQ(s->isPlaying(), GetParam().playing);
}

INSTANTIATE_TEST_SUITE_P(Cases, AudioPlayCases,
                         ::testing::Values(PlayCase{"BeforeTheEnd", 1.0f, false, 0.9, true},
                                           PlayCase{"AfterTheEnd", 1.0f, false, 1.05, false},
                                           PlayCase{"DoublePitchEndsEarly", 2.0f, false, 0.55, false},
                                           PlayCase{"HalfPitchLasts", 0.5f, false, 1.5, true},
                                           PlayCase{"ZeroPitchHolds", 0.0f, false, 5.0, true},
                                           PlayCase{"LoopGoesOn", 1.0f, true, 3.5, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioTimeline, RealTimeKeepsSoundGoingWhileTheGameIsPaused) {
    auto* s = Source();
    s->Play();
    TheEngine().SetTimeScale(0.0);
    RunFor({1.05});
    EXPECT_FALSE(s->isPlaying());
    auto ends = AudioMixer::Instance().RecordsOf(Kind::End);
    ASSERT_EQ(ends.size(), 1u);
    // The end is noticed on a frame, so it may be logged up to one frame of 1/60 second away from
    // 1.0.
    EXPECT_NEAR(ends[0].time, 1.0, 1.0 / 60.0 + 1e-9);
}

TEST_F(AudioTimeline, OneShotsOverlapAndAreLoggedWithWhatIsHeard) {
    auto* s = Source();
    AudioClip click("click", 0.1f), award("award", 0.3f);
    s->SetVolume(0.5f);
    s->PlayOneShot(&click);
    // The shot's own scale multiplies the source volume: 0.5 * 0.5 is logged as 0.25. The null
    // clip below adds neither a voice nor a record.
    s->PlayOneShot(&award, 0.5f);
    s->PlayOneShot(nullptr);
    EXPECT_EQ(s->playingOneShots(), 2);
    EXPECT_FALSE(s->isPlaying()) << "one-shots do not start the source's own clip";
    auto shots = AudioMixer::Instance().RecordsOf(Kind::OneShot);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].clip, "click");
    EXPECT_FLOAT_EQ(shots[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(shots[1].volume, 0.25f);
    // After 0.2 seconds the 0.1-second click is over and the 0.3-second award still sounds.
    RunFor({0.2});
    EXPECT_EQ(s->playingOneShots(), 1);
    s->SetMute(true);
    s->PlayOneShot(&click);
    EXPECT_FLOAT_EQ(AudioMixer::Instance().Records().back().volume, 0.0f);
}

TEST_F(AudioTimeline, StopAndDisableSilenceEverythingOnce) {
    auto* s = Source(1.0f, true);
    s->Play();
    s->Stop();
    s->Stop();
    EXPECT_EQ(AudioMixer::Instance().RecordsOf(Kind::Stop).size(), 1u);
    s->SetPlayOnAwake(true);
    s->gameObject()->SetActive(false);
    s->gameObject()->SetActive(true);
    EXPECT_TRUE(s->isPlaying()) << "play on awake";
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    // Two starts are counted: the explicit Play and the one caused by reactivating the object.
    EXPECT_EQ(AudioMixer::Instance().TimesPlayed("theme"), 2);
}

TEST_F(AudioTimeline, VolumeIsClampedAndAMissingClipPlaysNothing) {
    auto* s = Source();
    s->SetVolume(3.0f);
    EXPECT_FLOAT_EQ(s->volume(), 1.0f);
    s->SetVolume(-1.0f);
    EXPECT_FLOAT_EQ(s->volume(), 0.0f);
    {
        AudioClip gone("gone", 1.0f);
        s->SetClip(&gone);
    }
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(AudioMixer::Instance().Records().empty());
}

}  // namespace
}  // namespace engine
