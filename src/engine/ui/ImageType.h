#pragma once

namespace engine {

// How an image draws its sprite: as it is, nine-sliced, tiled, or partly filled.
enum class ImageType { Simple, Sliced, Tiled, Filled };

// The way a filled image fills.
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

}  // namespace engine
