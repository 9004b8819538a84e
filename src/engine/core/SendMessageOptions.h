#pragma once

namespace engine {

// Whether a message that no component handles is reported as an error.
enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

}  // namespace engine
