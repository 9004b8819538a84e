#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/RenderMode.h"

namespace engine {

class Camera;
class RectTransform;

// The root of an interface tree (or a nested canvas inside one). A root canvas sizes
// its rectangle from the screen: its size is the screen divided by the scale factor,
// its scale is the scale factor, so on an overlay canvas world positions are screen
// pixels. A nested canvas draws in its root's order unless it overrides the sorting.
// The object gets a RectTransform when the canvas wakes.
class Canvas : public Behaviour {
public:
    // An object is one canvas at most.
    static constexpr bool SinglePerObject = true;

    RenderMode renderMode() const;
    void SetRenderMode(RenderMode mode) { _renderMode = mode; }

    // The root's scale factor for a nested canvas; never below a small positive value.
    float scaleFactor() const;
    void SetScaleFactor(float factor);

    int sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    bool overrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool value) { _overrideSorting = value; }
    // The order the canvas draws in: its own when it is a root or overrides, else its
    // parent canvas's.
    int EffectiveSortingOrder() const;

    // The camera a world-space canvas is seen through (the main camera when none is set).
    Camera* worldCamera() const;
    void SetWorldCamera(Camera* camera);

    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // The nearest enabled canvas above this one.
    Canvas* ParentCanvas() const;
    RectTransform* rectTransform() const;

    // The nearest enabled canvas on the object or above it.
    static Canvas* FindNearest(const GameObject* object);

    // Sizes the root rectangles from the screen, rebuilds layouts and writes every
    // interface rectangle's position; the engine also does this once a frame, after the
    // late updates.
    static void ForceUpdateCanvases();
    // The enabled canvases, in the order they were enabled.
    static std::vector<Canvas*> All();

    // For a root canvas: sizes its rectangle from the screen.
    void FitToScreen();

    void Visit(Visitor& visitor) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
    float _scaleFactor = 1.0f;
    int _sortingOrder = 0;
    bool _overrideSorting = false;
    Ref<Camera> _worldCamera;
};

}  // namespace engine
