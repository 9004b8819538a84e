#pragma once

#include "engine/core/MonoBehaviour.h"

// Switches on the quest-condition container beside it when the craft window's Equip button
// is showing.
class BarrackCraftTutorialCondition : public engine::MonoBehaviour {
public:
    static constexpr const char* EQUIP_BUTTON_PATH =
        "Windows Container/Barrack/Craft(Clone)/Window/Left Side/Buttons/Equip Button";

protected:
    void OnEnable() override;
};
