/*
 * Checks how AudioService turns sound names and clips into one-shot records of the engine's mixer,
 * and how InterfaceSound and the PlaySound control reach it. The fixture keeps one live service,
 * and the tests read results back from the AudioMixer's records, where a muted sound still shows
 * up with volume 0. Time is stepped with RunFor in virtual seconds, which makes the blocking of
 * repeated sounds exact to test. Volumes and switches are static on the service, and music changes
 * are observed through a state machine that listens for the broadcast events.
 */
#include "core/audio/AudioService.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <vector>

#include "core/audio/InterfaceSound.h"
#include "core/audio/PlaySound.h"
#include "engine/audio/AudioMixer.h"
#include "engine/content/FieldByName.h"
#include "engine/events/PointerEventData.h"
#include "engine/fsm/FsmJsonLoader.h"
#include "engine/fsm/StateMachine.h"
#include "engine/ui/Button.h"
#include "support/TestHost.h"

namespace {

// Only two of the three clips are given to service fields. The third, "howl", belongs to no field,
// so a test can play it only by passing the clip itself.
class AudioServiceTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _clips.push_back(std::make_unique<engine::AudioClip>("click", 0.1f));
        _clips.push_back(std::make_unique<engine::AudioClip>("window", 0.1f));
        _clips.push_back(std::make_unique<engine::AudioClip>("howl", 1.0f));
        auto* object = engine::GameObject::Create("Audio");
        // The object stays inactive until the clip fields are set, so the service is first
        // activated with its clips already in place.
        object->SetActive(false);
        object->AddComponent<engine::AudioSource>();
        service = object->AddComponent<AudioService>();
        service->Click = _clips[0].get();
        service->Window = _clips[1].get();
        object->SetActive(true);
    }

    engine::AudioClip* Howl() { return _clips[2].get(); }
    // Filters the mixer's records down to one-shots and returns them by value, so each call is a
    // fresh snapshot and an earlier result does not grow.
    static std::vector<engine::AudioRecord> Shots() {
        return engine::AudioMixer::Instance().RecordsOf(engine::AudioRecord::Kind::OneShot);
    }

    AudioService* service = nullptr;

private:
    // The service is handed raw pointers to these clips, so they must live as long as it may play
    // them. Holding them by unique_ptr keeps their addresses stable when the vector grows.
    std::vector<std::unique_ptr<engine::AudioClip>> _clips;
};

TEST_F(AudioServiceTest, ASoundIsBlockedForAFifthOfASecondAfterItStarts) {
    ASSERT_EQ(AudioService::Instance(), service);
    service->PlaySound(AudioService::SOUND_CLICK);
    service->PlaySound(AudioService::SOUND_CLICK);
    RunFor(engine::testing::VirtualSeconds{0.1});
    service->PlaySound(AudioService::SOUND_CLICK);
    EXPECT_EQ(Shots().size(), 1u);
    // Now 0.1 + 0.12 = 0.22 s have passed since the first play, just over the 0.2 s block. Only
    // 0.12 s have passed since the refused play at 0.1 s, so this also shows that a refused play
    // does not extend the block.
    RunFor(engine::testing::VirtualSeconds{0.12});
    service->PlaySound(AudioService::SOUND_CLICK);
    ASSERT_EQ(Shots().size(), 2u);
    EXPECT_EQ(Shots()[1].clip, "click");
}

TEST_F(AudioServiceTest, TheInterfacesSoundsPlayThroughTheServiceWhileItLives) {
    InterfaceSound::Play(AudioService::SOUND_CLICK);
    ASSERT_EQ(Shots().size(), 1u);
    EXPECT_EQ(Shots()[0].clip, "click");
    engine::Object::Destroy(service->gameObject());
    RunFrames(1);
    // With the service gone this play must neither fail nor leave a record, so the count stays at
    // the one from before.
    InterfaceSound::Play(AudioService::SOUND_WINDOW);
    EXPECT_EQ(Shots().size(), 1u);
}

TEST_F(AudioServiceTest, TwoNamesInOneFrameBothSound) {
    // The block is kept per name: a click does not hold back a window sound in the same frame.
    service->PlaySound(AudioService::SOUND_CLICK);
    service->PlaySound(AudioService::SOUND_WINDOW);
    EXPECT_EQ(Shots().size(), 2u);
}

TEST_F(AudioServiceTest, WithSoundsOffAPlayIsSilentAndStillBlocksTheName) {
    AudioService::SetSoundEnabled(false);
    service->PlaySound(AudioService::SOUND_CLICK);
    // A muted play is still recorded, with volume 0. That is why the count is 1 here, and why it
    // stays 1 after sounds are switched on again: the silent play has already blocked the name.
    ASSERT_EQ(Shots().size(), 1u);
    EXPECT_EQ(Shots()[0].volume, 0.0f);
    AudioService::SetSoundEnabled(true);
    service->PlaySound(AudioService::SOUND_CLICK);
    EXPECT_EQ(Shots().size(), 1u);
    EXPECT_EQ(service->PlayingSounds(), std::vector<std::string>{AudioService::SOUND_CLICK});
}

TEST_F(AudioServiceTest, AClipIsBlockedByItsOwnNameAndMissingClipsPlayNothing) {
    service->PlaySound(Howl());
    service->PlaySound(Howl());
    // The cast picks the clip overload explicitly, so this is a missing clip and not a missing
    // name.
    service->PlaySound(static_cast<engine::AudioClip*>(nullptr));
    service->PlaySound(AudioService::SOUND_CRAFT_ITEM);  // in the table, no clip assigned
    EXPECT_EQ(Shots().size(), 1u);
    // The table lists names without a clip too: this service has two clips assigned and still
    // holds all 35 entries.
    EXPECT_EQ(service->AudioNameToAudioClip.size(), 35u);
    // A name outside the table throws, unlike a known name without a clip, which is passed over
    // silently.
    EXPECT_THROW(service->PlaySound(std::string("KestromAudio / Nothing")), std::out_of_range);
}

TEST_F(AudioServiceTest, VolumesDefaultToOnAndEnabledMeansExactlyOne) {
    EXPECT_EQ(AudioService::SoundVolume(), 1.0f);
    EXPECT_TRUE(AudioService::SoundEnabled());
    // Any volume other than 1 counts as not enabled, so 0.5 and even 0.99 report false although
    // they are not silent.
    AudioService::SetSoundVolume(0.5f);
    EXPECT_FALSE(AudioService::SoundEnabled());
    AudioService::SetMusicVolume(0.99f);
    EXPECT_FALSE(AudioService::MusicEnabled());
}

TEST_F(AudioServiceTest, MusicSwitchBroadcastsOnlyOnAChange) {
    auto* listener = engine::GameObject::Create("Music")->AddComponent<engine::StateMachine>();
    // "Again" is reached only when MusicEnabled arrives while the listener is in "Playing", so it
    // reveals a broadcast sent without a change.
    listener->SetFsm(engine::FsmJsonLoader::Parse(R"({"name": "music", "states": [
        {"name": "Playing", "transitions": [{"event": "KestromAudio / MusicDisabled", "to": "Silent"},
                                             {"event": "KestromAudio / MusicEnabled", "to": "Again"}]},
        {"name": "Silent", "transitions": [{"event": "KestromAudio / MusicEnabled", "to": "Playing"}]},
        {"name": "Again"}]})"));
    RunFrames(1);
    // Music is already on by default, so this call changes nothing and must send nothing;
    // otherwise the listener would move to "Again".
    AudioService::SetMusicEnabled(true);
    EXPECT_EQ(listener->ActiveStateName(), "Playing");
    AudioService::SetMusicEnabled(false);
    EXPECT_EQ(listener->ActiveStateName(), "Silent");
    EXPECT_EQ(AudioService::MusicVolume(), 0.0f);
    AudioService::SetMusicEnabled(false);
    EXPECT_EQ(listener->ActiveStateName(), "Silent");
}

TEST_F(AudioServiceTest, AControlSoundsOnItsEventsUnlessDraggedOrNotInteractable) {
    auto* control = engine::GameObject::Create("Button");
    auto* button = control->AddComponent<engine::Button>();
    auto* play = control->AddComponent<PlaySound>();
    play->SelectedSound = PlaySound::Sound::CLICK;
    play->OnUp = true;
    play->OnClick = true;
    engine::PointerEventData pointer(nullptr);
    // While dragging, neither the release nor the click may sound, although both are switched on.
    // The press stays silent as well, its own switch being unset.
    pointer.dragging = true;
    play->OnPointerUp(pointer);
    play->OnPointerClick(pointer);
    play->OnPointerDown(pointer);  // OnDown not set
    EXPECT_EQ(Shots().size(), 0u);
    button->SetInteractable(false);
    // The drag is over, so only the button's lost interactability can keep this click silent.
    pointer.dragging = false;
    play->OnPointerClick(pointer);
    EXPECT_EQ(Shots().size(), 0u);
    button->SetInteractable(true);
    // The first call for which everything holds: the click is switched on, the pointer is not
    // dragging and the button is interactable. Hence exactly one shot.
    play->OnPointerClick(pointer);
    EXPECT_EQ(Shots().size(), 1u);
    EXPECT_EQ(play->EnumToAudioNames.size(), 34u);
    EXPECT_EQ(play->EnumToAudioNames.at(PlaySound::Sound::PAY_POINTS), "KestromAudio / PayPoints");
    EXPECT_EQ(static_cast<int>(PlaySound::Sound::SHOP_BUTTON), 29);
}

// The sound table written out by hand: each name, the clip field (by its content name) that
// supplies it, and the control value that selects it (-1: none).
TEST_F(AudioServiceTest, EachSoundNamePlaysTheClipOfItsFieldAndHasItsControlValue) {
    struct Row {
        const char* name;
        const char* field;
        int control;
    };
    // Names and fields are spelled differently in places, so neither can be derived from the
    // other: "KestromAudio / BuyCrystall" is supplied by the field BuyCrystal, and "KestromAudio /
    // SpellBookOpen" by SpellbookOpen.
    const Row table[] = {
        {"KestromAudio / Win", "Win", 0},
        {"KestromAudio / Lose", "Lose", 1},
        {"KestromAudio / Turn", "Turn", 2},
        {"KestromAudio / Dead", "Dead", 3},
        {"KestromAudio / LiveDarknessDead", "LiveDarknessDead", 4},
        {"KestromAudio / SpellBookOpen", "SpellbookOpen", 5},
        {"KestromAudio / SpellBookClose", "SpellbookClose", 6},
        {"KestromAudio / Scroll / MagicArrow", "MagicArrow", 7},
        {"KestromAudio / Scroll / Dispell", "Dispell", 8},
        {"KestromAudio / Scroll / Healing", "Healing", 9},
        {"KestromAudio / Scroll / Silence", "Silence", 10},
        {"KestromAudio / Window", "Window", 11},
        {"KestromAudio / Click", "Click", 12},
        {"KestromAudio / Switch", "Switch", 13},
        {"KestromAudio / CaveSwitch", "CaveSwitch", 14},
        {"KestromAudio / Award", "Award", 15},
        {"KestromAudio / Evolution", "Evolution", 16},
        {"KestromAudio / Learn", "Learn", 17},
        {"KestromAudio / LevelUp", "LevelUp", 18},
        {"KestromAudio / Clothes", "Clothes", 19},
        {"KestromAudio / ScrollCreation", "ScrollCreation", 20},
        {"KestromAudio / UpgradeBuilding", "UpgradeBuilding", 21},
        {"KestromAudio / BuyGoods", "BuyGoods", 22},
        {"KestromAudio / BuyPet", "BuyPet", 23},
        {"KestromAudio / BuyChest", "BuyChest", 24},
        {"KestromAudio / BuyCrystall", "BuyCrystal", 25},
        {"KestromAudio / Bzz", "Bzz", 26},
        {"KestromAudio / PayCrystal", "PayCrystal", 27},
        {"KestromAudio / PayMoney", "PayMoney", 28},
        {"KestromAudio / ShopButton", "ShopButton", 29},
        {"KestromAudio / PayPoints", "PayPoints", 30},
        {"KestromAudio / Roulette / Loop", "RouletteLoop", 31},
        {"KestromAudio / Roulette / Win", "RouletteWin", 32},
        {"KestromAudio / Pvp / SearchWolves", "PvpSearchWolves", 33},
        {"KestromAudio / CraftItem", "CraftItem", -1},
    };
    std::vector<std::unique_ptr<engine::AudioClip>> clips;
    auto* object = engine::GameObject::Create("Audio with every clip");
    object->SetActive(false);
    object->AddComponent<engine::AudioSource>();
    auto* full = object->AddComponent<AudioService>();
    for (const Row& row : table) {
        // Each clip is named after its field, so the clip name in a mixer record tells which field
        // supplied the sound.
        clips.push_back(std::make_unique<engine::AudioClip>(row.field, 0.1f));
        engine::FieldByName::SetReference(*full, row.field, clips.back().get());
    }
    object->SetActive(true);
    EXPECT_EQ(full->AudioNameToAudioClip.size(), std::size(table));
    auto* play = engine::GameObject::Create("Button")->AddComponent<PlaySound>();
    // One fewer than the 35 names, because CraftItem has no control value: 34.
    EXPECT_EQ(play->EnumToAudioNames.size(), std::size(table) - 1);
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        // Clearing the records lets every row expect exactly one shot. Each name is played just
        // once, so the repeat block does not interfere.
        engine::AudioMixer::Instance().Clear();
        full->PlaySound(row.name);
        ASSERT_EQ(Shots().size(), 1u);
        EXPECT_EQ(Shots()[0].clip, row.field);
        if (row.control >= 0) {
            const auto named = play->EnumToAudioNames.find(static_cast<PlaySound::Sound>(row.control));
            ASSERT_NE(named, play->EnumToAudioNames.end());
            EXPECT_EQ(named->second, row.name);
        }
    }
}

TEST_F(AudioServiceTest, WithoutAServiceAControlStaysSilent) {
    engine::Object::Destroy(service->gameObject());
    EXPECT_EQ(AudioService::Instance(), nullptr);
    auto* play = engine::GameObject::Create("Button")->AddComponent<PlaySound>();
    // Without this switch the press would be ignored anyway, and the test would not reach the case
    // of a missing service.
    play->OnDown = true;
    engine::PointerEventData pointer(nullptr);
    EXPECT_NO_THROW(play->OnPointerDown(pointer));
}

}  // namespace
