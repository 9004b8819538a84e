#pragma once

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

// The lookup of a service component that lives across scene loads: the cached one while
// its object lives, else the first one among the loaded scenes' objects (inactive ones
// too), else a new scene object named `objectName` that carries it (and whatever
// `furnish` adds first). Either way the object is kept across scene loads.
template <class T>
T& FindOrCreateSceneService(engine::Ref<T>& cache, const std::string& objectName,
                            const std::function<void(engine::GameObject&)>& furnish = nullptr) {
    if (T* cached = cache.Get()) return *cached;
    T* found = engine::Object::FindObjectOfType<T>(true);
    if (!found) {
        engine::GameObject* object = engine::GameObject::Create(objectName);
        if (furnish) furnish(*object);
        found = object->AddComponent<T>();
    }
    engine::Object::DontDestroyOnLoad(found);
    cache = found;
    return *found;
}
