#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

// The glowing look of a skill button and of the copy that follows a drag.
class ShiningItem : public engine::MonoBehaviour {
public:
    static constexpr const char* START_TRIGGER = "Start";

    bool IsDragging = false;

    void SetIsShine(bool value);
    // True starts the glow's animation; false stops it and puts the item back in place.
    void SetIsAnimate(bool value);

    engine::GameObject* ShiningObject() const { return _shiningObject.Get(); }

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;

private:
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::GameObject> _shiningObject;
};
