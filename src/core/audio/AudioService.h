#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "rx/CompositeDisposable.h"

// Plays the game's short sounds by name on its object's audio source and relays the music
// events to every state machine (the music players are machines in the scenes). Sound and
// music are switched on or off through their volumes on the device. Lives across scene loads.
class AudioService : public engine::MonoBehaviour {
public:
    static constexpr double PAUSE_BETWEEN_SAME_SOUNDS = 0.2;
    static constexpr const char* DATASTORAGE_VOLUME_LEVEL_SOUND_KEY = "KestromAudio.SoundVolume";
    static constexpr const char* DATASTORAGE_VOLUME_LEVEL_MUSIC_KEY = "KestromAudio.MusicVolume";
    static constexpr float VOLUME_LEVEL_OFF = 0.0f;
    static constexpr float VOLUME_LEVEL_SOUND = 1.0f;
    static constexpr float VOLUME_LEVEL_MUSIC = 1.0f;

    static constexpr const char* SOUND_WIN = "KestromAudio / Win";
    static constexpr const char* SOUND_LOSE = "KestromAudio / Lose";
    static constexpr const char* SOUND_TURN = "KestromAudio / Turn";
    static constexpr const char* SOUND_DEAD = "KestromAudio / Dead";
    static constexpr const char* SOUND_LIVE_DARKNESS_DEAD = "KestromAudio / LiveDarknessDead";
    static constexpr const char* SOUND_SPELLBOOK_OPEN = "KestromAudio / SpellBookOpen";
    static constexpr const char* SOUND_SPELLBOOK_CLOSE = "KestromAudio / SpellBookClose";
    static constexpr const char* SOUND_MAGIC_ARROW = "KestromAudio / Scroll / MagicArrow";
    static constexpr const char* SOUND_DISPELL = "KestromAudio / Scroll / Dispell";
    static constexpr const char* SOUND_HEALING = "KestromAudio / Scroll / Healing";
    static constexpr const char* SOUND_SILENCE = "KestromAudio / Scroll / Silence";
    static constexpr const char* SOUND_WINDOW = "KestromAudio / Window";
    static constexpr const char* SOUND_CLICK = "KestromAudio / Click";
    static constexpr const char* SOUND_SWITCH = "KestromAudio / Switch";
    static constexpr const char* SOUND_CAVE_SWITCH = "KestromAudio / CaveSwitch";
    static constexpr const char* SOUND_AWARD = "KestromAudio / Award";
    static constexpr const char* SOUND_EVOLUTION = "KestromAudio / Evolution";
    static constexpr const char* SOUND_LEARN = "KestromAudio / Learn";
    static constexpr const char* SOUND_LEVELUP = "KestromAudio / LevelUp";
    static constexpr const char* SOUND_CLOTHES = "KestromAudio / Clothes";
    static constexpr const char* SOUND_SCROLL_CREATION = "KestromAudio / ScrollCreation";
    static constexpr const char* SOUND_UPGRADE_BUILDING = "KestromAudio / UpgradeBuilding";
    static constexpr const char* SOUND_BUY_GOODS = "KestromAudio / BuyGoods";
    static constexpr const char* SOUND_BUY_PET = "KestromAudio / BuyPet";
    static constexpr const char* SOUND_BUY_CHEST = "KestromAudio / BuyChest";
    static constexpr const char* SOUND_BUY_CRYSTALL = "KestromAudio / BuyCrystall";
    static constexpr const char* SOUND_BZZ = "KestromAudio / Bzz";
    static constexpr const char* SOUND_PAY_CRYSTAL = "KestromAudio / PayCrystal";
    static constexpr const char* SOUND_PAY_MONEY = "KestromAudio / PayMoney";
    static constexpr const char* SOUND_PAY_POINTS = "KestromAudio / PayPoints";
    static constexpr const char* SOUND_SHOP_BUTTON = "KestromAudio / ShopButton";
    static constexpr const char* SOUND_ROULETTE_LOOP = "KestromAudio / Roulette / Loop";
    static constexpr const char* SOUND_ROULETTE_WIN = "KestromAudio / Roulette / Win";
    static constexpr const char* SOUND_PVP_SEARCH_WOLVES = "KestromAudio / Pvp / SearchWolves";
    static constexpr const char* SOUND_CRAFT_ITEM = "KestromAudio / CraftItem";

    static constexpr const char* EVENT_MUSIC_ENABLED = "KestromAudio / MusicEnabled";
    static constexpr const char* EVENT_MUSIC_DISABLED = "KestromAudio / MusicDisabled";
    static constexpr const char* EVENT_MUSIC_FADE_OUT = "KestromAudio / MusicFadeOut";
    static constexpr const char* EVENT_MUTE_MUSIC = "KestromAudio / MuteMusic";
    static constexpr const char* EVENT_UNMUTE_MUSIC = "KestromAudio / UnmuteMusic";
    static constexpr const char* EVENT_STOP_BATTLE_THEME = "KestromAudio / StopBattleTheme";
    static constexpr const char* EVENT_LOOP_WIN_MUSIC = "KestromAudio / LoopWinMusic";
    static constexpr const char* EVENT_LOOP_LOSE_MUSIC = "KestromAudio / LoopLoseMusic";

    // The clips, assigned in the scene; any may be missing.
    engine::Ref<engine::AudioClip> Win, Lose, Turn, Dead, LiveDarknessDead, SpellbookOpen, SpellbookClose,
        MagicArrow, Dispell, Healing, Silence, Window, Click, Switch, CaveSwitch, Award, Evolution, Learn,
        LevelUp, Clothes, ScrollCreation, UpgradeBuilding, BuyGoods, BuyPet, BuyChest, BuyCrystal, Bzz,
        PayCrystal, PayMoney, PayPoints, ShopButton, RouletteLoop, RouletteWin, PvpSearchWolves, CraftItem;

    std::map<std::string, engine::Ref<engine::AudioClip>> AudioNameToAudioClip;

    // The remembered service, or the first one found in the loaded scenes; null when there
    // is none (it is never created here).
    static AudioService* Instance();

    // Plays the named sound once, unless it started less than 0.2 s ago. A name outside
    // the table throws std::out_of_range; a missing clip or audio source plays nothing.
    void PlaySound(const std::string& soundName);
    // The same for a clip, blocked by its own name (shared with the sound names).
    void PlaySound(engine::AudioClip* clip);
    // Broadcasts the event to every state machine of the loaded scenes.
    static void SendEvent(const std::string& eventName);

    // Read from and written to the device storage at every use; 1 until written.
    static float SoundVolume();
    static void SetSoundVolume(float volume);
    static float MusicVolume();
    static void SetMusicVolume(float volume);
    static bool SoundEnabled();
    static void SetSoundEnabled(bool on);
    static bool MusicEnabled();
    // A change writes the volume, then broadcasts the music-enabled or -disabled event.
    static void SetMusicEnabled(bool on);

    // The names blocked right now (for tests and the debug panel).
    const std::vector<std::string>& PlayingSounds() const { return _PlayingSounds; }

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool Block(const std::string& name);

    std::vector<std::string> _PlayingSounds;
    rx::CompositeDisposable _Disposable;
    engine::Ref<engine::AudioSource> _AudioSource;

    static engine::Ref<AudioService> _instance;
};
