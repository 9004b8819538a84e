#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace engine::detail {

// What a loaded scene holds: its root objects (which own the rest of the tree).
struct SceneData : std::enable_shared_from_this<SceneData> {
    std::string name;
    int buildIndex = -1;
    int handle = 0;
    bool loaded = true;
    std::vector<std::unique_ptr<GameObject>> roots;

    ~SceneData();
};

}  // namespace engine::detail
