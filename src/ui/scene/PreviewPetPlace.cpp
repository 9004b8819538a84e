/*
 * Holds the model's place and the centring flag, which are filled either by Configure or by a
 * visitor under their field names.
 */
#include "ui/scene/PreviewPetPlace.h"

#include "engine/core/Visitor.h"

void PreviewPetPlace::Configure(engine::Transform* modelPlace, bool resetLocalPositionXy) {
    _modelPlace = modelPlace;
    _resetLocalPositionXy = resetLocalPositionXy;
}

void PreviewPetPlace::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_modelPlace", _modelPlace);
    visitor.Field("_resetLocalPositionXy", _resetLocalPositionXy);
}
