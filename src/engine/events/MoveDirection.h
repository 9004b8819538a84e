#pragma once

namespace engine {

// The direction of a navigation move.
enum class MoveDirection { Left, Up, Right, Down, None };

}  // namespace engine
