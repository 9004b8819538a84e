#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "rx/Disposable.h"

// The busy overlay of a scene: every server request counts itself in and out, and the
// overlay shows only once a request has been running for SHOW_DELAY, so quick answers
// never flash it. Registered as Instance when it wakes (and hidden at once); reads as
// absent once its scene has gone.
class VLoadingOverlay : public engine::MonoBehaviour {
public:
    static constexpr double SHOW_DELAY = 0.5;

    static VLoadingOverlay* Instance() { return _instance.Get(); }

    bool IsVisible() const { return _visibleCount > 0; }
    // Counts a request in (true) or out (false); each true is paired with one false. A
    // false with nothing counted in is ignored, so the count never goes below zero.
    void SetIsVisible(bool value);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<VLoadingOverlay> _instance;

    int _visibleCount = 0;
    rx::Disposable _showInterval;
};
