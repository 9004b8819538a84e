#pragma once

#include "engine/render/RenderTextureFormat.h"
#include "engine/render/Texture.h"

namespace engine {

// An off-screen image a camera renders into. Sizes below one pixel are raised to one,
// so a camera's pixel rect and aspect never divide by zero.
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, int depth,
                  RenderTextureFormat format = RenderTextureFormat::Default);

    int depth() const { return _depth; }
    RenderTextureFormat format() const { return _format; }

    // The image's memory exists between Create and Release; a camera rendering into it creates it.
    bool Create();
    void Release() { _created = false; }
    bool IsCreated() const { return _created; }

private:
    int _depth;
    RenderTextureFormat _format;
    bool _created = false;
};

}  // namespace engine
