/*
 * Makes the copies of controls that tutorial steps lay over a splash. KeepingPlace leaves the copy
 * where the original shows, PlacedAt moves it to a fixed spot, and CopyBadge carries over the
 * notice state. Both copy functions return null for a null source or parent, and the caller has to
 * destroy the copy.
 */
#include "tutorial/steps/TutorCopy.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/widgets/UIWithNotice.h"

namespace {

// The middle of the left edge. It serves as pivot and as both anchors, so the copy's left middle
// lies (125, 15) from the parent's left middle.
const engine::Vector2 PLACED_PIVOT(0.0f, 0.5f);
const engine::Vector2 PLACED_POSITION(125.0f, 15.0f);

}  // namespace

engine::GameObject* TutorCopy::KeepingPlace(const engine::GameObject* source, engine::Transform* parent,
                                            const std::string& name) {
    if (!source || !parent) return nullptr;
    // Where the original shows now, not where the last frame left it.
    engine::Canvas::ForceUpdateCanvases();
    // The last argument keeps the world position under the new parent.
    engine::GameObject* copy = engine::Object::Instantiate(source, parent, true);
    if (copy) copy->SetName(name);
    return copy;
}

engine::GameObject* TutorCopy::PlacedAt(const engine::GameObject* source, engine::Transform* parent,
                                        const std::string& name) {
    if (!source || !parent) return nullptr;
    engine::GameObject* copy = engine::Object::Instantiate(source);
    if (!copy) return nullptr;
    copy->SetName(name);
    copy->transform()->SetParent(parent, true);
    if (auto* image = copy->GetComponent<engine::Image>()) image->SetNativeSize();
    if (auto* rect = copy->GetComponent<engine::RectTransform>()) {
        // Pivot and anchors come before the position, because the anchored position is measured
        // from them.
        rect->SetPivot(PLACED_PIVOT);
        rect->SetAnchors(PLACED_PIVOT, PLACED_PIVOT);
        rect->SetLocalScale(engine::Vector3::one);
        rect->SetAnchoredPosition(PLACED_POSITION);
    }
    return copy;
}

void TutorCopy::CopyBadge(const engine::GameObject* original, engine::GameObject* copy) {
    if (!original || !copy) return;
    auto* from = original->GetComponentInChildren<UIWithNotice>(true);
    auto* to = copy->GetComponentInChildren<UIWithNotice>(true);
    // Nothing happens if either side has no badge.
    if (from && to) to->Setup(from->NotificationState());
}
