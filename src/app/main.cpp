// The client executable: boots the engine on the steady clock, registers the scenes, loads
// scene 0 and runs frames until the application is asked to quit.

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SteadyClock.h"

namespace {

constexpr double FramesPerSecond = 60.0;

// Scene 0 for now: says it is up and ends the run after its first frame.
class BootBehaviour : public engine::MonoBehaviour {
protected:
    void Start() override { engine::Debug::Log("Kestrom client started"); }
    void Update() override { engine::Application::Quit(); }
};

}  // namespace

int main() {
    engine::SteadyClock clock;
    engine::Engine engine(clock);
    engine::SceneManager::RegisterScene(
        "Boot", [] { engine::GameObject::Create("Boot")->AddComponent<BootBehaviour>(); });
    engine::SceneManager::LoadScene(0);
    engine.RunUntilQuit(FramesPerSecond);
    return 0;
}
