/*
 * Reports a buy press with the stored offer id, then restarts the effect.
 */
#include "shop/VPetInfoWindow.h"

#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"

void VPetInfoWindow::BuyClickedHandle() {
    const engine::AliveGuard alive(this);
    OnBuyCreature.Raise(_shopId);
    // A handler may have destroyed this window.
    if (!alive || !_effect) return;
    // Switching on an object already active would change nothing.
    _effect->SetActive(false);
    _effect->SetActive(true);
}

void VPetInfoWindow::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Field("_shopId", _shopId);
    visitor.Reference("_infoPanel", _infoPanel);
    visitor.Reference("_animation", _animation);
    visitor.Reference("_effect", _effect);
}
