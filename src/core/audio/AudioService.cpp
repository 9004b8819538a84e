/*
 * Turns a sound name or a clip into a one-shot on a single audio source and holds each name back
 * for 0.2 s after it starts. Awake fills the name map from a static table and installs the player
 * for the interface's sounds, so it has to run before a play by name. A play that finds its clip
 * and source puts the name on a shared list, and a timer takes it off again. The volumes live in
 * the device storage, so their methods need no instance.
 */
#include "core/audio/AudioService.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "core/storage/DataStorageService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "engine/fsm/StateMachine.h"
#include "core/audio/InterfaceSound.h"
#include "rx/Rx.h"

engine::Ref<AudioService> AudioService::_instance;

namespace {

using ClipField = engine::Ref<engine::AudioClip> AudioService::*;

// One row serves two users: Awake maps `name` to the clip in `field`, and Visit reports the same
// field under `fieldName`. The two strings can differ, as in "KestromAudio / BuyCrystall" and
// "BuyCrystal".
struct SoundEntry {
    const char* name;
    const char* fieldName;
    ClipField field;
};

// The sound table: each name with the clip field that supplies it.
const std::vector<SoundEntry>& SoundTable() {
    static const std::vector<SoundEntry> table = {
        {AudioService::SOUND_WIN, "Win", &AudioService::Win},
        {AudioService::SOUND_LOSE, "Lose", &AudioService::Lose},
        {AudioService::SOUND_TURN, "Turn", &AudioService::Turn},
        {AudioService::SOUND_DEAD, "Dead", &AudioService::Dead},
        {AudioService::SOUND_LIVE_DARKNESS_DEAD, "LiveDarknessDead", &AudioService::LiveDarknessDead},
        {AudioService::SOUND_SPELLBOOK_OPEN, "SpellbookOpen", &AudioService::SpellbookOpen},
        {AudioService::SOUND_SPELLBOOK_CLOSE, "SpellbookClose", &AudioService::SpellbookClose},
        {AudioService::SOUND_MAGIC_ARROW, "MagicArrow", &AudioService::MagicArrow},
        {AudioService::SOUND_DISPELL, "Dispell", &AudioService::Dispell},
        {AudioService::SOUND_HEALING, "Healing", &AudioService::Healing},
        {AudioService::SOUND_SILENCE, "Silence", &AudioService::Silence},
        {AudioService::SOUND_WINDOW, "Window", &AudioService::Window},
        {AudioService::SOUND_CLICK, "Click", &AudioService::Click},
        {AudioService::SOUND_SWITCH, "Switch", &AudioService::Switch},
        {AudioService::SOUND_CAVE_SWITCH, "CaveSwitch", &AudioService::CaveSwitch},
        {AudioService::SOUND_AWARD, "Award", &AudioService::Award},
        {AudioService::SOUND_EVOLUTION, "Evolution", &AudioService::Evolution},
        {AudioService::SOUND_LEARN, "Learn", &AudioService::Learn},
        {AudioService::SOUND_LEVELUP, "LevelUp", &AudioService::LevelUp},
        {AudioService::SOUND_CLOTHES, "Clothes", &AudioService::Clothes},
        {AudioService::SOUND_SCROLL_CREATION, "ScrollCreation", &AudioService::ScrollCreation},
        {AudioService::SOUND_UPGRADE_BUILDING, "UpgradeBuilding", &AudioService::UpgradeBuilding},
        {AudioService::SOUND_BUY_GOODS, "BuyGoods", &AudioService::BuyGoods},
        {AudioService::SOUND_BUY_PET, "BuyPet", &AudioService::BuyPet},
        {AudioService::SOUND_BUY_CHEST, "BuyChest", &AudioService::BuyChest},
        {AudioService::SOUND_BUY_CRYSTALL, "BuyCrystal", &AudioService::BuyCrystal},
        {AudioService::SOUND_BZZ, "Bzz", &AudioService::Bzz},
        {AudioService::SOUND_PAY_CRYSTAL, "PayCrystal", &AudioService::PayCrystal},
        {AudioService::SOUND_PAY_MONEY, "PayMoney", &AudioService::PayMoney},
        {AudioService::SOUND_PAY_POINTS, "PayPoints", &AudioService::PayPoints},
        {AudioService::SOUND_SHOP_BUTTON, "ShopButton", &AudioService::ShopButton},
        {AudioService::SOUND_ROULETTE_LOOP, "RouletteLoop", &AudioService::RouletteLoop},
        {AudioService::SOUND_ROULETTE_WIN, "RouletteWin", &AudioService::RouletteWin},
        {AudioService::SOUND_PVP_SEARCH_WOLVES, "PvpSearchWolves", &AudioService::PvpSearchWolves},
        {AudioService::SOUND_CRAFT_ITEM, "CraftItem", &AudioService::CraftItem},
    };
    return table;
}

float ReadVolume(const char* key, float fallback) {
    return DataStorageService::Instance().Get<float>(key, fallback, true);
}

}  // namespace

AudioService* AudioService::Instance() {
    // A failed search leaves the reference null, so the next call searches again.
    if (!_instance) _instance = engine::Object::FindObjectOfType<AudioService>();
    return _instance.Get();
}

void AudioService::Awake() {
    engine::Object::DontDestroyOnLoad(gameObject());
    _AudioSource = GetComponent<engine::AudioSource>();
    // The map takes copies of the references, so a clip field changed after Awake doesn't change
    // what its name plays.
    for (const auto& entry : SoundTable()) AudioNameToAudioClip[entry.name] = this->*entry.field;
    // The interface's sounds (dialogs, splashes) come here while a service lives.
    InterfaceSound::SetPlayer([](const std::string& soundName) {
        // The service is looked up at each play instead of capturing `this`, so the installed
        // player holds no pointer to a destroyed service.
        if (auto* audio = Instance()) audio->PlaySound(soundName);
    });
}

void AudioService::OnDestroy() {
    // Cancels the unblocking timers still running.
    _Disposable.Dispose();
}

// Returns false if the name is already blocked; otherwise blocks it and starts the timer that
// frees it. With a start at 0 s, a request at 0.1 s is refused and one at 0.3 s is accepted.
bool AudioService::Block(const std::string& name) {
    if (std::find(_PlayingSounds.begin(), _PlayingSounds.end(), name) != _PlayingSounds.end()) return false;
    _PlayingSounds.push_back(name);
    // Unscaled: a paused game (time scale 0) must not keep a sound blocked.
    auto timer = std::make_shared<rx::Disposable>();
    *timer = rx::Timer(PAUSE_BETWEEN_SAME_SOUNDS, rx::TimeKind::Unscaled)
                 .Subscribe(engine::WhileAlive(this, [name, timer](AudioService& me, std::int64_t) {
                     // The timer's handle exists only once Subscribe has returned, so the callback
                     // reaches it through the shared pointer and then drops it from the service's
                     // collection.
                     auto& playing = me._PlayingSounds;
                     playing.erase(std::remove(playing.begin(), playing.end(), name), playing.end());
                     me._Disposable.Remove(*timer);
                 }));
    // A timer that has already ended isn't stored, as its callback won't come again to remove it.
    if (!timer->IsDisposed()) _Disposable.Add(*timer);
    return true;
}

void AudioService::PlaySound(const std::string& soundName) {
    // Checked before the lookup, so a repeat costs no map search.
    if (std::find(_PlayingSounds.begin(), _PlayingSounds.end(), soundName) != _PlayingSounds.end()) return;
    auto entry = AudioNameToAudioClip.find(soundName);
    if (entry == AudioNameToAudioClip.end())
        throw std::out_of_range("The given key '" + soundName + "' was not present in the dictionary.");
    engine::AudioClip* clip = entry->second.Get();
    // Leaving before Block means that a sound that can't play doesn't hold its name back.
    if (!clip || !_AudioSource) return;
    Block(soundName);
    _AudioSource->PlayOneShot(clip, SoundVolume());
}

void AudioService::PlaySound(engine::AudioClip* clip) {
    // The null test must come first: the clip's own name is the key for blocking.
    if (!clip || !_AudioSource) return;
    if (!Block(clip->name())) return;
    _AudioSource->PlayOneShot(clip, SoundVolume());
}

void AudioService::SendEvent(const std::string& eventName) {
    engine::StateMachine::BroadcastEvent(eventName);
}

float AudioService::SoundVolume() {
    return ReadVolume(DATASTORAGE_VOLUME_LEVEL_SOUND_KEY, VOLUME_LEVEL_SOUND);
}

void AudioService::SetSoundVolume(float volume) {
    DataStorageService::Instance().Set(DATASTORAGE_VOLUME_LEVEL_SOUND_KEY, volume, true);
}

float AudioService::MusicVolume() {
    return ReadVolume(DATASTORAGE_VOLUME_LEVEL_MUSIC_KEY, VOLUME_LEVEL_MUSIC);
}

void AudioService::SetMusicVolume(float volume) {
    DataStorageService::Instance().Set(DATASTORAGE_VOLUME_LEVEL_MUSIC_KEY, volume, true);
}

bool AudioService::SoundEnabled() {
    // An exact comparison: 1 is on, while 0 and anything between, such as 0.5, count as off.
    return SoundVolume() == VOLUME_LEVEL_SOUND;
}

void AudioService::SetSoundEnabled(bool on) {
    SetSoundVolume(on ? VOLUME_LEVEL_SOUND : VOLUME_LEVEL_OFF);
}

bool AudioService::MusicEnabled() {
    return MusicVolume() == VOLUME_LEVEL_MUSIC;
}

void AudioService::SetMusicEnabled(bool on) {
    // Asking for the state already in force neither writes nor broadcasts.
    if (on == MusicEnabled()) return;
    SetMusicVolume(on ? VOLUME_LEVEL_MUSIC : VOLUME_LEVEL_OFF);
    // The volume is stored by now, so a machine that reads it while handling the event gets the
    // new value.
    SendEvent(on ? EVENT_MUSIC_ENABLED : EVENT_MUSIC_DISABLED);
}

void AudioService::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    // Walks the same table as Awake, so one new row covers both the name map and the visited
    // fields.
    for (const auto& entry : SoundTable()) visitor.Reference(entry.fieldName, this->*entry.field);
}
