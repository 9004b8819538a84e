/*
 * Turns pointer and selection events on an interface control into a named sound. Each handler
 * checks its own flag and then goes through Play, which asks the control's components whether it
 * is usable, translates the chosen enum value into a service name and passes it on. Awake builds
 * that translation, so before it runs Play finds no name and stays silent. Without an audio
 * service the events do nothing.
 */
#include "core/audio/PlaySound.h"

#include "core/audio/AudioService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"
#include "engine/events/PointerEventData.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Toggle.h"

void PlaySound::Awake() {
    // Each Sound value needs a row here; one without a row would play nothing and raise no error.
    EnumToAudioNames = {
        {Sound::WIN, AudioService::SOUND_WIN},
        {Sound::LOSE, AudioService::SOUND_LOSE},
        {Sound::TURN, AudioService::SOUND_TURN},
        {Sound::DEAD, AudioService::SOUND_DEAD},
        {Sound::LIVE_DARKNESS_DEAD, AudioService::SOUND_LIVE_DARKNESS_DEAD},
        {Sound::SPELLBOOK_OPEN, AudioService::SOUND_SPELLBOOK_OPEN},
        {Sound::SPELLBOOK_CLOSE, AudioService::SOUND_SPELLBOOK_CLOSE},
        {Sound::MAGIC_ARROW, AudioService::SOUND_MAGIC_ARROW},
        {Sound::DISPELL, AudioService::SOUND_DISPELL},
        {Sound::HEALING, AudioService::SOUND_HEALING},
        {Sound::SILENCE, AudioService::SOUND_SILENCE},
        {Sound::WINDOW, AudioService::SOUND_WINDOW},
        {Sound::CLICK, AudioService::SOUND_CLICK},
        {Sound::SWITCH, AudioService::SOUND_SWITCH},
        {Sound::CAVE_SWITCH, AudioService::SOUND_CAVE_SWITCH},
        {Sound::AWARD, AudioService::SOUND_AWARD},
        {Sound::EVOLUTION, AudioService::SOUND_EVOLUTION},
        {Sound::LEARN, AudioService::SOUND_LEARN},
        {Sound::LEVELUP, AudioService::SOUND_LEVELUP},
        {Sound::CLOTHES, AudioService::SOUND_CLOTHES},
        {Sound::SCROLL_CREATION, AudioService::SOUND_SCROLL_CREATION},
        {Sound::UPGRADE_BUILDING, AudioService::SOUND_UPGRADE_BUILDING},
        {Sound::BUY_GOODS, AudioService::SOUND_BUY_GOODS},
        {Sound::BUY_PET, AudioService::SOUND_BUY_PET},
        {Sound::BUY_CHEST, AudioService::SOUND_BUY_CHEST},
        {Sound::BUY_CRYSTALL, AudioService::SOUND_BUY_CRYSTALL},
        {Sound::BZZ, AudioService::SOUND_BZZ},
        {Sound::PAY_CRYSTAL, AudioService::SOUND_PAY_CRYSTAL},
        {Sound::PAY_MONEY, AudioService::SOUND_PAY_MONEY},
        {Sound::SHOP_BUTTON, AudioService::SOUND_SHOP_BUTTON},
        {Sound::PAY_POINTS, AudioService::SOUND_PAY_POINTS},
        {Sound::ROULETTE_LOOP, AudioService::SOUND_ROULETTE_LOOP},
        {Sound::ROULETTE_WIN, AudioService::SOUND_ROULETTE_WIN},
        {Sound::PVP_SEARCH_WOLVES, AudioService::SOUND_PVP_SEARCH_WOLVES},
    };
}

void PlaySound::OnPointerDown(engine::PointerEventData&) {
    // No drag test here, since a press comes before any drag.
    if (OnDown) Play();
}

void PlaySound::OnPointerUp(engine::PointerEventData& eventData) {
    // The release that ends a drag is silent, for example when a list is scrolled by one of its
    // buttons.
    if (OnUp && !eventData.dragging) Play();
}

void PlaySound::OnPointerClick(engine::PointerEventData& eventData) {
    if (OnClick && !eventData.dragging) Play();
}

void PlaySound::OnSelect(engine::BaseEventData&) {
    if (OnSelected) Play();
}

void PlaySound::Play() {
    // Looked up at every play, so a component that was disabled a moment ago counts with its
    // present state.
    auto* button = GetComponent<engine::Button>();
    auto* toggle = GetComponent<engine::Toggle>();
    auto* dropdown = GetComponent<engine::Dropdown>();
    // A component that isn't there doesn't object: a plain image with none of the three always
    // gets past this test.
    if ((button && !button->interactable()) || (toggle && !toggle->interactable()) ||
        (dropdown && !dropdown->interactable()))
        return;
    auto* audio = AudioService::Instance();
    auto name = EnumToAudioNames.find(SelectedSound);
    if (!audio || name == EnumToAudioNames.end()) return;
    // With both OnDown and OnUp set, a quick tap comes here twice, and the service drops the
    // second play if it falls within 0.2 s of the first.
    audio->PlaySound(name->second);
}

void PlaySound::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    // The settings are visited but the name map isn't, as Awake rebuilds it.
    visitor.Field("SelectedSound", SelectedSound);
    visitor.Field("OnDown", OnDown);
    visitor.Field("OnUp", OnUp);
    visitor.Field("OnClick", OnClick);
    visitor.Field("OnSelected", OnSelected);
}
