#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

// One creature's panel of the skill bar: the container of its skill buttons.
class CreatureSkillsPanel : public engine::MonoBehaviour {
public:
    engine::Transform* Grid() const { return _grid.Get(); }

    void Visit(engine::Visitor& visitor) override;

private:
    engine::Ref<engine::Transform> _grid;
};
