/*
 * Declares a component that ties one sound to up to four kinds of interface event. The choice of
 * sound and the flags are plain fields shown to the visitor, while the map from enum to service
 * name is filled at Awake.
 */
#pragma once

#include <map>
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/events/IPointerClickHandler.h"
#include "engine/events/IPointerDownHandler.h"
#include "engine/events/IPointerUpHandler.h"
#include "engine/events/ISelectHandler.h"

// Plays a chosen sound when its interface control is pressed, released, clicked or
// selected, unless a button, toggle or dropdown on the control is not interactable.
class PlaySound : public engine::MonoBehaviour,
                  public engine::IPointerDownHandler,
                  public engine::IPointerUpHandler,
                  public engine::IPointerClickHandler,
                  public engine::ISelectHandler {
public:
    // The numbers are written out, so a name keeps its value when others are added. The order
    // differs from the service's constants: SHOP_BUTTON (29) comes before PAY_POINTS (30) here, so
    // the two lists can't be matched by position.
    enum class Sound {
        WIN = 0,
        LOSE = 1,
        TURN = 2,
        DEAD = 3,
        LIVE_DARKNESS_DEAD = 4,
        SPELLBOOK_OPEN = 5,
        SPELLBOOK_CLOSE = 6,
        MAGIC_ARROW = 7,
        DISPELL = 8,
        HEALING = 9,
        SILENCE = 10,
        WINDOW = 11,
        CLICK = 12,
        SWITCH = 13,
        CAVE_SWITCH = 14,
        AWARD = 15,
        EVOLUTION = 16,
        LEARN = 17,
        LEVELUP = 18,
        CLOTHES = 19,
        SCROLL_CREATION = 20,
        UPGRADE_BUILDING = 21,
        BUY_GOODS = 22,
        BUY_PET = 23,
        BUY_CHEST = 24,
        BUY_CRYSTALL = 25,
        BZZ = 26,
        PAY_CRYSTAL = 27,
        PAY_MONEY = 28,
        SHOP_BUTTON = 29,
        PAY_POINTS = 30,
        ROULETTE_LOOP = 31,
        ROULETTE_WIN = 32,
        PVP_SEARCH_WOLVES = 33,
    };

    Sound SelectedSound = Sound::WIN;
    // The flags are independent and start off, so a new component is silent until one is set.
    bool OnDown = false;
    bool OnUp = false;
    bool OnClick = false;
    bool OnSelected = false;

    std::map<Sound, std::string> EnumToAudioNames;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnPointerClick(engine::PointerEventData& eventData) override;
    void OnSelect(engine::BaseEventData& eventData) override;

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;

private:
    void Play();
};
