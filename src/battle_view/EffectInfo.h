#pragma once

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "ui/items/ListItem.h"

// One status-effect icon on a creature plate, with its stack count, turns left and the
// add, modify, remove and exit animations; the remove animation ends by destroying it.
class EffectInfo : public ListItem {
public:
    enum class State { Idle = 0, Add = 1, Modify = 2, Remove = 3 };

    EffectInfo();

    // -1 hides the badge.
    void SetCount(int value);
    void SetDuration(int value);
    // None shows the mask image's own sprite.
    void SetMask(std::shared_ptr<engine::Sprite> sprite);
    // Only while the icon is active in the scene.
    void SetAnimState(State state);
    void SetExitTrigger();
    void AnimEventCallback_Destroy();

    // For the views' readers.
    engine::Text* CountText() const { return _countText.Get(); }
    engine::Text* DurationText() const { return _durationText.Get(); }
    engine::Image* MaskImage() const { return _mask.Get(); }

    void Visit(engine::Visitor& visitor) override;

private:
    static void ShowNumber(engine::Text* text, int value);

    engine::Ref<engine::Text> _countText;
    engine::Ref<engine::Text> _durationText;
    engine::Ref<engine::Animator> _animatorController;
    engine::Ref<engine::Image> _mask;
};
