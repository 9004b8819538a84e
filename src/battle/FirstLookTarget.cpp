/*
 * Places and shows a marker, and hides it again when its animation reports its end. Every method
 * does nothing if the reference it needs is unset.
 */
#include "battle/FirstLookTarget.h"

#include <any>

#include "engine/core/Transform.h"
#include "engine/core/Visitor.h"

FirstLookTarget::FirstLookTarget() {
    // The message's payload is ignored.
    RegisterMessage("OnAnimationComplete", [this](const std::any&) { OnAnimationComplete(); });
}

void FirstLookTarget::SetPositionPetAndActivate(const engine::Vector3& position) {
    if (!_root) return;
    // Moved before it is activated, so it does not appear at its previous place.
    _root->transform()->SetPosition(position);
    _root->SetActive(true);
}

void FirstLookTarget::SetLabel(const std::string& text) {
    if (_label) _label->SetText(text);
}

void FirstLookTarget::ActivateCanvas() {
    if (_canvas) _canvas->gameObject()->SetActive(true);
}

void FirstLookTarget::OnAnimationComplete() {
    if (_root) _root->SetActive(false);
}

void FirstLookTarget::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_root", _root);
    visitor.Reference("_label", _label);
    visitor.Reference("_canvas", _canvas);
}
