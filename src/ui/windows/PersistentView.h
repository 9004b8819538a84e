#pragma once

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"

// The lookup of a view that lives across scenes (error window, loading screen): the cached
// one while its object lives, else the first one in the loaded scenes (hidden ones too),
// else a copy of the packed resource, kept across scene loads. Null when none exists and
// nothing is packed under the name.
template <class T>
T* FindOrCreatePersistentView(engine::Ref<T>& cache, std::string_view prefabName) {
    if (cache) return cache.Get();
    cache = engine::Object::FindObjectOfType<T>(true);
    if (cache) return cache.Get();
    const engine::GameObject* prefab = engine::Resources::Load<engine::GameObject>(prefabName);
    if (!prefab) return nullptr;
    engine::GameObject* copy = engine::Object::Instantiate(prefab);
    engine::Object::DontDestroyOnLoad(copy);
    cache = copy->GetComponent<T>();
    return cache.Get();
}
