#pragma once

namespace engine {

// The stages of a canvas update at which an element may be asked to rebuild.
enum class CanvasUpdate { Prelayout, Layout, PostLayout, PreRender, LatePreRender };

}  // namespace engine
