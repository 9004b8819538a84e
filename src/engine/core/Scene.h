#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

namespace detail {
struct SceneData;
}

// A handle to a loaded (or once loaded) scene. An unloaded scene's handle stays valid to
// compare and to read its name, but it has no objects and isLoaded() is false.
class Scene {
public:
    Scene() = default;
    explicit Scene(std::shared_ptr<detail::SceneData> data);

    bool IsValid() const { return static_cast<bool>(_data); }
    const std::string& name() const;
    // Its build index, or -1 (the persistent scene, or one not registered by index).
    int buildIndex() const;
    bool isLoaded() const;
    int handle() const;

    int rootCount() const;
    std::vector<GameObject*> GetRootGameObjects() const;

    friend bool operator==(const Scene& a, const Scene& b) { return a._data == b._data; }

private:
    std::shared_ptr<detail::SceneData> _data;
};

}  // namespace engine
