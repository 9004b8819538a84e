#pragma once

namespace engine {

// The mouse button a pointer record stands for; touches are Left.
enum class InputButton { Left = 0, Right = 1, Middle = 2 };

}  // namespace engine
