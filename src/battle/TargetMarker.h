#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

// The aim's marker: four side arrows on the ground, or the selection arrow over a creature.
class TargetMarker : public engine::MonoBehaviour {
public:
    bool IsSelectedCreature() const { return _isSelectedCreature; }
    // True shows the selection arrow and hides the side arrows; false the reverse.
    void SetIsSelectedCreature(bool value);

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;

private:
    engine::Ref<engine::GameObject> _leftArrow;
    engine::Ref<engine::GameObject> _topArrow;
    engine::Ref<engine::GameObject> _rightArrow;
    engine::Ref<engine::GameObject> _bottomArrow;
    engine::Ref<engine::GameObject> _selectArrow;
    bool _isSelectedCreature = false;
};
