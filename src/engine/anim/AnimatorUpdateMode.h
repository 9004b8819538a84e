#pragma once

namespace engine {

// Which clock an animator follows: game time (stops while the time scale is 0) or real
// time.
enum class AnimatorUpdateMode { Normal, UnscaledTime };

}  // namespace engine
