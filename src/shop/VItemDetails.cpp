/*
 * Switches parts of the details popup on and off for whoever fills it, reaching the header tile
 * through an interface and passing over parts that are not set.
 */
#include "shop/VItemDetails.h"

#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"

namespace {

void SetParentActive(const engine::Component* component, bool active) {
    if (!component) return;
    // Hiding the parent also hides whatever else sits under it; a component at the root has no
    // parent and stays as it is.
    if (engine::Transform* parent = component->transform()->parent()) parent->gameObject()->SetActive(active);
}

}  // namespace

IItemTile* VItemDetails::FromItem() const {
    // The reference holds a plain component, so the tile interface needs a runtime cast.
    return dynamic_cast<IItemTile*>(_fromItem.Get());
}

void VItemDetails::SetDescription(const std::string& text) {
    if (_description) _description->SetText(text);
}

void VItemDetails::SetIsDescriptionVisible(bool visible) {
    SetParentActive(_description.Get(), visible);
}

void VItemDetails::SetIsCountVisible(bool visible) {
    if (IItemTile* tile = FromItem())
        if (engine::TextBase* count = tile->CountText()) count->gameObject()->SetActive(visible);
}

void VItemDetails::SetIsTypeVisible(bool visible) {
    if (IItemTile* tile = FromItem()) SetParentActive(tile->InfoText(), visible);
}

void VItemDetails::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_fromItem", _fromItem);
    visitor.Reference("_container", _container);
    visitor.Reference("_button", _button);
    visitor.Reference("_description", _description);
}
