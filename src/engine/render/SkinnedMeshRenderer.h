#pragma once

#include "engine/render/Renderer.h"

namespace engine {

// The renderer of an animated, skinned model (creatures).
class SkinnedMeshRenderer : public Renderer {};

}  // namespace engine
