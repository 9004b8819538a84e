#pragma once

namespace engine {

// The kinds of machine variables, in the order of FsmAnyValue's alternatives.
enum class FsmVariableType { String, Float, Int, Bool, Color, Vector3, GameObject, Object, Array };

}  // namespace engine
