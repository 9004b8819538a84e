/*
 * Copies a template under a parent and stretches the copy over it. The template and the parent are
 * checked before copying, so those failures leave no stray object in the scene.
 */
#include "ui/windows/FullscreenCreator.h"

#include "engine/core/Object.h"
#include "ui/windows/CanvasFinder.h"

engine::GameObject* FullscreenCreator::Place(const engine::GameObject& original, engine::Transform* parent) {
    if (!dynamic_cast<engine::RectTransform*>(original.transform()))
        throw std::invalid_argument("FullscreenCreator: the template '" + original.name() +
                                    "' is not an interface rectangle");
    if (!parent) {
        engine::Canvas* canvas = CanvasFinder::DefaultCanvas();
        if (!canvas) throw std::logic_error("FullscreenCreator: no parent and no default canvas in the scene");
        parent = canvas->transform();
    }
    // Made under the parent (local values kept), so the copy wakes where it will live.
    engine::GameObject* copy = engine::Object::Instantiate(&original, parent, false);
    // The cast needs no check, as the template's transform was tested above and the copy has the
    // same kind.
    auto* rect = static_cast<engine::RectTransform*>(copy->transform());
    rect->SetAsLastSibling();
    // Anchors at (0, 0) and (1, 1) follow the parent's corners: with a size offset of zero the
    // copy fills the parent exactly, and it resizes with it.
    rect->SetAnchorMin(engine::Vector2(0.0f, 0.0f));
    rect->SetAnchorMax(engine::Vector2(1.0f, 1.0f));
    rect->SetAnchoredPosition(engine::Vector2(0.0f, 0.0f));
    return copy;
}
