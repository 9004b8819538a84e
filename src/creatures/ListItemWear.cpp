/*
 * Switches the parts of one slot tile on and off: status sprite, dark layer, notice and grey icon.
 * A part that is not set is skipped. The grey state swaps the icon's material and keeps the old
 * one for the way back.
 */
#include "creatures/ListItemWear.h"

#include "engine/core/Visitor.h"

void ListItemWear::Configure(const Parts& parts) {
    _availableStatus = parts.AvailableStatus;
    _dark = parts.Dark;
    _notice = parts.Notice;
    _grayscaleMaterial = parts.GrayscaleMaterial;
    _button = parts.Button;
    _listItem = parts.Tile;
}

::ListItem* ListItemWear::ItemSlot() {
    if (!_listItem) _listItem = gameObject()->GetComponent<::ListItem>();
    return _listItem.Get();
}

void ListItemWear::SetIsNotice(bool value) {
    if (_notice) _notice->SetActive(value);
}

void ListItemWear::SetIsDarknes(bool value) {
    if (_dark) _dark->gameObject()->SetActive(value);
}

void ListItemWear::SetAvailableStatusSprite(std::shared_ptr<engine::Sprite> sprite) {
    if (!_availableStatus) return;
    // A null sprite hides the whole image, and AvailableStatusSprite reads that hidden state back
    // as null.
    _availableStatus->gameObject()->SetActive(sprite != nullptr);
    _availableStatus->SetSprite(std::move(sprite));
}

std::shared_ptr<engine::Sprite> ListItemWear::AvailableStatusSprite() const {
    if (!_availableStatus || !_availableStatus->gameObject()->activeSelf()) return nullptr;
    return _availableStatus->sprite();
}

void ListItemWear::SetIsGrayscaled(bool value) {
    ::ListItem* tile = ItemSlot();
    engine::Image* icon = tile ? tile->IconImage() : nullptr;
    if (!icon || value == _grayscaled) {
        _grayscaled = value;
        return;
    }
    if (value) {
        // Reached only when the state changes from off to on. Saving on a second call with true
        // would store the grey material as the icon's own, and switching off would leave the icon
        // grey.
        _iconMaterial = icon->material();
        icon->SetMaterial(_grayscaleMaterial);
    } else {
        icon->SetMaterial(_iconMaterial);
        _iconMaterial.reset();
    }
    _grayscaled = value;
}

void ListItemWear::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_availableStatus", _availableStatus);
    visitor.Reference("_dark", _dark);
    visitor.Reference("_notice", _notice);
    visitor.Field("_grayscaleMaterial", _grayscaleMaterial);
    visitor.Reference("_button", _button);
    visitor.Reference("_listItem", _listItem);
}
