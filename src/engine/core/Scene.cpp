/*
 * Answers questions about a scene through a shared pointer to its SceneData, with a fallback for
 * an empty handle: an empty name, build index -1, handle 0, no roots.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"
#include "engine/core/detail/SceneData.h"

namespace engine {

namespace detail {
// Defined here, where GameObject is a complete type, because destroying the data deletes the roots
// it owns.
SceneData::~SceneData() = default;
}

Scene::Scene(std::shared_ptr<detail::SceneData> data) : _data(std::move(data)) {}

const std::string& Scene::name() const {
    static const std::string none;
    return _data ? _data->name : none;
}

int Scene::buildIndex() const {
    return _data ? _data->buildIndex : -1;
}

bool Scene::isLoaded() const {
    return _data && _data->loaded;
}

int Scene::handle() const {
    return _data ? _data->handle : 0;
}

int Scene::rootCount() const {
    return _data ? static_cast<int>(_data->roots.size()) : 0;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    if (!_data) return roots;
    roots.reserve(_data->roots.size());
    for (const auto& r : _data->roots) roots.push_back(r.get());
    return roots;
}

}  // namespace engine
