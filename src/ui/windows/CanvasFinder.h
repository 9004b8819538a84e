#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"

// The scene's default canvas: the interface root that windows and overlays go under when
// nothing else is said.
class CanvasFinder {
public:
    static constexpr const char* CANVAS_TAG = "Canvas";

    // The canvas of the scene object tagged "Canvas", found again once the cached one is
    // gone (after every scene change); null when the scene has none.
    static engine::Canvas* DefaultCanvas();

private:
    static engine::Ref<engine::Canvas> _defaultCanvas;
};
