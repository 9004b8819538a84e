#pragma once

namespace engine {

// Single replaces every loaded scene (except the persistent one); Additive adds one.
enum class LoadSceneMode { Single, Additive };

}  // namespace engine
