#pragma once

#include <vector>

#include "engine/core/Singleton.h"

namespace engine {

class Camera;

// The enabled cameras in the order they were enabled.
class CameraRegistry : public Singleton<CameraRegistry> {
public:
    void Add(Camera* camera);
    void Remove(Camera* camera);
    const std::vector<Camera*>& cameras() const { return _cameras; }

private:
    friend class Singleton<CameraRegistry>;
    CameraRegistry() = default;

    std::vector<Camera*> _cameras;
};

}  // namespace engine
