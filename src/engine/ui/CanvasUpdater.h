#pragma once

#include "engine/core/Singleton.h"
#include "rx/Disposable.h"

namespace engine {

// Runs the canvases' frame work (screen fit, layout, positions) once a frame after the
// late updates, from the first canvas that is enabled on.
class CanvasUpdater : public Singleton<CanvasUpdater> {
public:
    ~CanvasUpdater();
    void EnsureHooked();

private:
    friend class Singleton<CanvasUpdater>;
    CanvasUpdater() = default;

    rx::Disposable _hook;
};

}  // namespace engine
