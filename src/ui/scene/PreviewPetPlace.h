#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

// Tells the creature preview where to put its model, and whether to centre it there.
class PreviewPetPlace : public engine::MonoBehaviour {
public:
    engine::Transform* ModelPlace() const { return _modelPlace.Get(); }
    bool ResetLocalPositionXy() const { return _resetLocalPositionXy; }

    void Configure(engine::Transform* modelPlace, bool resetLocalPositionXy);

    void Visit(engine::Visitor& visitor) override;

private:
    engine::Ref<engine::Transform> _modelPlace;
    bool _resetLocalPositionXy = false;
};
