/*
 * Times two kinds of spatial work: projecting world points through a camera, and casting screen
 * rays at a field of colliders. Both benchmarks build a Stage first and create their camera and
 * objects after it, because the engine has to exist by then and is torn down when the function
 * returns. Fixed random seeds repeat the same sequence on every run, and all setup stays outside
 * the timed loop. Results go into a sum or a hit count passed to DoNotOptimize, so the compiler
 * cannot drop the measured calls.
 */
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <random>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Singletons.h"
#include "engine/core/Transform.h"
#include "engine/core/VirtualClock.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

namespace {

using namespace engine;

// A fresh engine for one benchmark, torn down with every singleton afterwards.
class Stage {
public:
    Stage() : _engine(std::make_unique<Engine>(_clock)) { Screen::SetResolution(1920, 1080); }
    // The engine is dropped explicitly because member destruction runs after this body, which
    // would leave it alive through ResetAll.
    ~Stage() {
        _engine.reset();
        Singletons::ResetAll();
    }

private:
    // Declared before _engine, which is constructed on it, so the clock also outlives the engine.
    VirtualClock _clock;
    std::unique_ptr<Engine> _engine;
};

Camera* MakeCamera() {
    GameObject* object = GameObject::Create("camera");
    object->transform()->SetPosition({0, 12, -15});
    object->transform()->SetRotation(Quaternion::Euler(40, 10, 0));
    return object->AddComponent<Camera>();
}

// 10,000 world points projected to the screen per iteration, as a battle's floating texts
// and attached interface elements do every frame.
void BM_WorldToScreen10k(benchmark::State& state) {
    Stage stage;
    Camera* camera = MakeCamera();
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spread(-20.0f, 20.0f);
    std::vector<Vector3> points(10000);
    // Heights are squeezed to a fifth of the spread, -4 to 4, while x and z cover -20 to 20.
    for (auto& p : points) p = {spread(random), spread(random) * 0.2f, spread(random)};
    for (auto _ : state) {
        float sum = 0.0f;
        for (const Vector3& p : points) sum += camera->WorldToScreenPoint(p).x;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(points.size()));
}
BENCHMARK(BM_WorldToScreen10k)->Unit(benchmark::kMicrosecond);

// One ray from the screen into a scene of 1,000 colliders of the three shapes, turned and
// scaled; range(0) picks the query: 0 nearest hit, 1 all hits, 2 a five-entry buffer.
void BM_Raycast1000Colliders(benchmark::State& state) {
    Stage stage;
    Camera* camera = MakeCamera();
    std::mt19937 random(11);
    std::uniform_real_distribution<float> spread(-30.0f, 30.0f);
    std::uniform_real_distribution<float> angle(0.0f, 360.0f);
    for (int i = 0; i < 1000; ++i) {
        GameObject* object = GameObject::Create("collider");
        object->transform()->SetPosition({spread(random), 0.0f, spread(random) + 30.0f});
        object->transform()->SetRotation(Quaternion::Euler(0, angle(random), 0));
        // Scale follows the same i % 3 as the shape: boxes keep x scale 1, spheres get 1.5 and
        // capsules 2.
        object->transform()->SetLocalScale({1.0f + (i % 3) * 0.5f, 1.0f, 1.0f});
        switch (i % 3) {
            case 0:
                object->AddComponent<BoxCollider>();
                break;
            case 1:
                object->AddComponent<SphereCollider>();
                break;
            default:
                object->AddComponent<CapsuleCollider>();
                break;
        }
    }
    std::vector<Ray> rays;
    // The 64 rays run diagonally from pixel (0, 200) to (1890, 830), inside the 1920x1080 screen
    // that Stage sets.
    for (int i = 0; i < 64; ++i)
        rays.push_back(
            camera->ScreenPointToRay({static_cast<float>(i * 30), static_cast<float>(200 + i * 10), 0}));
    std::array<RaycastHit, 5> buffer;
    std::size_t next = 0;
    std::int64_t hits = 0;
    for (auto _ : state) {
        // Wraps after the last ray, so iteration 64 casts ray 0 again.
        const Ray& ray = rays[next++ % rays.size()];
        switch (state.range(0)) {
            case 0: {
                RaycastHit hit;
                hits += Physics::Raycast(ray, hit) ? 1 : 0;
                break;
            }
            case 1:
                hits += static_cast<std::int64_t>(Physics::RaycastAll(ray).size());
                break;
            default:
                hits += Physics::RaycastNonAlloc(ray, buffer);
                break;
        }
    }
    benchmark::DoNotOptimize(hits);
    // The cast avoids integer division: 3 hits in 4 iterations give 0.75, not 0.
    state.counters["hits_per_ray"] = benchmark::Counter(static_cast<double>(hits) / state.iterations());
}
BENCHMARK(BM_Raycast1000Colliders)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
