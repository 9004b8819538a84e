#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "tutorial/battle/BattleStepView.h"

// A battle step that points its finger (`_FingerAnimation`, an object of the tutorial)
// at the marked creatures a moment after its effect is in place.
class FingerStepView : public BattleStepView {
public:
    void Visit(engine::Visitor& visitor) override;

protected:
    // The finger shows after `seconds` of game time, while the step lives.
    void ShowFingerAfter(double seconds);

private:
    void ShowFinger();

    engine::Ref<engine::GameObject> _FingerAnimation;
};
