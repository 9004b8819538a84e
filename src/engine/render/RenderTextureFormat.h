#pragma once

namespace engine {

// Pixel formats of off-screen images.
enum class RenderTextureFormat {
    ARGB32,  // 32-bit colour with alpha
    Depth,
    ARGBHalf,
    RGB565,
    Default,
};

}  // namespace engine
