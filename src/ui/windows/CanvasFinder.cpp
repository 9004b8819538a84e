/*
 * Looks up the tagged canvas on demand and keeps it in a static Ref shared by all callers.
 */
#include "ui/windows/CanvasFinder.h"

#include "engine/core/GameObject.h"

engine::Ref<engine::Canvas> CanvasFinder::_defaultCanvas;

engine::Canvas* CanvasFinder::DefaultCanvas() {
    // A failed search leaves the Ref empty, so the next call searches again.
    if (!_defaultCanvas) {
        engine::GameObject* tagged = engine::GameObject::FindWithTag(CANVAS_TAG);
        _defaultCanvas = tagged ? tagged->GetComponent<engine::Canvas>() : nullptr;
    }
    return _defaultCanvas.Get();
}
