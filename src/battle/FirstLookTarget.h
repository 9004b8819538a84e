#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

// The marker over an enemy creature the player meets for the first time. Its animation
// ends with the message "OnAnimationComplete", which hides it again.
class FirstLookTarget : public engine::MonoBehaviour {
public:
    FirstLookTarget();

    void SetPositionPetAndActivate(const engine::Vector3& position);
    void SetLabel(const std::string& text);
    void ActivateCanvas();
    void OnAnimationComplete();

    void Visit(engine::Visitor& visitor) override;

private:
    engine::Ref<engine::GameObject> _root;
    engine::Ref<engine::Text> _label;
    engine::Ref<engine::Canvas> _canvas;
};
