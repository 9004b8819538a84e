/*
 * Registers a scene whose builder makes one object under the scene's own name; that object logs
 * the scene's name when it starts.
 */
#include "app/StandInScene.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

void StandInScene::Register(const std::string& name) {
    // The name is captured by copy, because the builder runs after this call has returned.
    engine::SceneManager::RegisterScene(name, [name] { engine::GameObject::Create(name)->AddComponent<StandInScene>(); });
}

void StandInScene::Start() {
    engine::Debug::Log("Scene " + gameObject()->scene().name() + " reached");
}
