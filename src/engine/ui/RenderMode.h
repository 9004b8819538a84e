#pragma once

namespace engine {

// How a canvas is placed: over the screen in screen pixels, in front of a camera, or as
// an object in the world.
enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

}  // namespace engine
