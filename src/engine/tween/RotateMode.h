#pragma once

namespace engine {

// How a rotation tween turns: the shortest way to the end rotation, or through the
// Euler angles as given (so -720 about z is two whole turns).
enum class RotateMode { Fast, FastBeyond360 };

}  // namespace engine
