#pragma once

#include "engine/render/Renderer.h"

namespace engine {

// The renderer of a static model.
class MeshRenderer : public Renderer {};

}  // namespace engine
