/*
 * Hooks one canvas refresh into the late updates and unhooks it on destruction.
 */
#include "engine/ui/CanvasUpdater.h"

#include "engine/ui/Canvas.h"
#include "rx/MainThreadScheduler.h"

namespace engine {

CanvasUpdater::~CanvasUpdater() {
    _hook.Dispose();
}

void CanvasUpdater::EnsureHooked() {
    // Without a scheduler the hook stays empty, so a later call can try again.
    if (!_hook.IsEmpty() || !rx::HasMainThreadScheduler()) return;
    _hook = rx::MainThread().EveryLateUpdate([] { Canvas::ForceUpdateCanvases(); });
}

}  // namespace engine
