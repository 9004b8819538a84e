#pragma once

#include "engine/events/BaseEventData.h"
#include "engine/events/MoveDirection.h"
#include "engine/math/Vector2.h"

namespace engine {

// A navigation move: the raw vector and the direction it makes past the dead zone.
class AxisEventData : public BaseEventData {
public:
    using BaseEventData::BaseEventData;

    Vector2 moveVector;
    MoveDirection moveDir = MoveDirection::None;
};

}  // namespace engine
