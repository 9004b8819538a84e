/*
 * Times three per-frame interface costs: a forced layout rebuild, pointer raycasts and running
 * tweens. The first two share WidgetCanvas, which builds and lays out its tree in the constructor,
 * so the timed loops start from a finished scene. Each benchmark creates its TestHost before any
 * object; reverse destruction then keeps the host alive until the other locals are gone. The
 * counters report the workload, so the time per iteration covers the whole batch rather than one
 * widget, raycast or tween.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/events/EventSystem.h"
#include "engine/events/PointerEventData.h"
#include "engine/events/StandaloneInputModule.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "support/TestHost.h"

namespace {

using namespace engine;

// A full-screen canvas of 2,000 widgets: 200 rows in a column, each a row of eight
// images, a text and the row's own background image.
struct WidgetCanvas {
    // Each row counts as ten widgets: its background, eight cells and a label, so 200 rows make
    // 2,000. The canvas, column and event system are not counted. The struct keeps plain pointers
    // and deletes nothing itself.
    explicit WidgetCanvas() {
        GameObject* canvasObject = GameObject::Create("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
        canvasObject->AddComponent<GraphicRaycaster>();
        GameObject* systemObject = GameObject::Create("EventSystem");
        system = systemObject->AddComponent<EventSystem>();
        systemObject->AddComponent<StandaloneInputModule>();

        GameObject* column = GameObject::Create("Column", canvas->transform());
        root = column->AddComponent<RectTransform>();
        // Anchors at opposite corners with a zero size delta stretch the column over its whole
        // parent.
        root->SetAnchors(Vector2::zero, Vector2::one);
        root->SetSizeDelta(Vector2::zero);
        column->AddComponent<VerticalLayoutGroup>()->SetSpacing(1.0f);
        for (int r = 0; r < 200; ++r) {
            GameObject* row = GameObject::Create("Row", root);
            row->AddComponent<RectTransform>();
            row->AddComponent<Image>();
            row->AddComponent<HorizontalLayoutGroup>()->SetSpacing(2.0f);
            for (int i = 0; i < 8; ++i) {
                GameObject* cell = GameObject::Create("Cell", row->transform());
                cell->AddComponent<RectTransform>();
                cell->AddComponent<Image>();
                cell->AddComponent<LayoutElement>()->SetPreferredWidth(40.0f);
            }
            GameObject* label = GameObject::Create("Label", row->transform());
            label->AddComponent<RectTransform>();
            label->AddComponent<Text>()->SetText("Row label");
        }
        // Runs the first canvas update here, so its cost does not land in the first timed
        // iteration.
        Canvas::ForceUpdateCanvases();
    }

    Canvas* canvas = nullptr;
    EventSystem* system = nullptr;
    RectTransform* root = nullptr;
};

void BM_UiLayoutRebuild2000Widgets(benchmark::State& state) {
    engine::testing::TestHost host;
    WidgetCanvas scene;
    // Nothing changes between iterations, so this measures a forced pass over an unchanged tree.
    for (auto _ : state) LayoutRebuilder::ForceRebuildLayoutImmediate(*scene.root);
    state.counters["widgets"] = 2000;
}
BENCHMARK(BM_UiLayoutRebuild2000Widgets)->Unit(benchmark::kMillisecond);

void BM_UiRaycasts1000Over2000Widgets(benchmark::State& state) {
    engine::testing::TestHost host;
    WidgetCanvas scene;
    PointerEventData data(scene.system);
    std::vector<RaycastResult> hits;
    std::size_t found = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            // The strides scatter the pointer but stay on a 1920x1080 screen: i = 52 gives x =
            // 1924 % 1920 = 4. Every iteration repeats the same 1,000 positions.
            data.position = Vector2(static_cast<float>((i * 37) % 1920), static_cast<float>((i * 53) % 1080));
            scene.system->RaycastAll(data, hits);
            found += hits.size();
        }
    }
    benchmark::DoNotOptimize(found);
    state.counters["raycasts"] = 1000;
}
BENCHMARK(BM_UiRaycasts1000Over2000Widgets)->Unit(benchmark::kMillisecond);

void BM_UiTweens5000PerFrame(benchmark::State& state) {
    engine::testing::TestHost host;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 5000; ++i) {
        GameObject* object = GameObject::Create("Moving");
        // The tween must loop endlessly: a single one-second move would be over after about 60
        // frames of 1/60 s, and later iterations would time idle frames.
        TransformTweens::LocalMove(*object->transform(), Vector3(100, 0, 0), 1.0f)
            .SetLoops(-1, LoopType::Yoyo);
        objects.push_back(object);
    }
    // One untimed frame takes the tweens through their first update before measuring starts.
    host.Frame(1.0 / 60.0);
    for (auto _ : state) host.Frame(1.0 / 60.0);
    // Read after the loop, so a value below 5,000 would reveal tweens that ended during the run.
    state.counters["tweens"] = TweenManager::Instance().ActiveCount();
}
BENCHMARK(BM_UiTweens5000PerFrame)->Unit(benchmark::kMillisecond);

}  // namespace
