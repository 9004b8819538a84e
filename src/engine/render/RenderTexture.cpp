/*
 * Sets up an off-screen image's size and format; Create only marks it as created and reports
 * success.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

namespace engine {

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : Texture(std::string(), std::max(1, width), std::max(1, height)), _depth(depth), _format(format) {}

bool RenderTexture::Create() {
    _created = true;
    return true;
}

}  // namespace engine
