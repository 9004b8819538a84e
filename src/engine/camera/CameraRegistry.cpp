/*
 * Keeps each camera at most once, in enable order; removing one that is not listed changes
 * nothing.
 */
#include "engine/camera/CameraRegistry.h"

#include <algorithm>

namespace engine {

void CameraRegistry::Add(Camera* camera) {
    if (std::find(_cameras.begin(), _cameras.end(), camera) == _cameras.end()) _cameras.push_back(camera);
}

void CameraRegistry::Remove(Camera* camera) {
    std::erase(_cameras, camera);
}

}  // namespace engine
