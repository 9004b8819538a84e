#pragma once

#include <array>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Toggle.h"

// The rate-us prompt: three figures slide in when it is shown; yes opens the game's store
// page and ends all later prompts, not now closes it and ends them only with the
// don't-ask-again toggle on. Either button slides the figures back, then closes the window.
class RateUsView : public engine::MonoBehaviour {
public:
    static constexpr const char* RATE_US_DONT_SHOW = "RATE_US_DONT_SHOW";
    static constexpr const char* NO_STORE_PAGE_WARNING =
        "[RateUs] No store page address is set: nothing opens";

    void OnYesClicked();
    void OnNotNowClicked();

    void Configure(engine::Toggle* dontAskToggle, engine::Transform* dwarf, engine::Transform* goblinLeader,
                   engine::Transform* goblin);
    void Visit(engine::Visitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Figure {
        engine::Ref<engine::Transform>* Object;
        engine::Vector3* InitPos;
        engine::Vector3* DesiredPos;
        float ShowDelay;
        float HideDelay;
    };
    std::array<Figure, 3> Figures();
    void FirstActivation();
    void PlayBackwards();
    void KillTweens();

    engine::Ref<engine::Toggle> _DontAskToggle;
    engine::Ref<engine::Transform> _Dwarf;
    engine::Ref<engine::Transform> _GoblinLeader;
    engine::Ref<engine::Transform> _Goblin;
    engine::Vector3 _DwarfInitPos;
    engine::Vector3 _DwarfDesiredPos;
    engine::Vector3 _GoblinLeaderInitPos;
    engine::Vector3 _GoblinLeaderDesiredPos;
    engine::Vector3 _GoblinInitPos;
    engine::Vector3 _GoblinDesiredPos;
    bool _activated = false;
    // Set by the first button press of a showing: the other button, or a second press, waits
    // for the close.
    bool _closing = false;
    std::array<engine::Tween, 3> _tweens;
};
