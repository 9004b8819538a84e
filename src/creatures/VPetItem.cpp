/*
 * Shows a creature's icon and turns clicks of the button into an event that carries the item
 * itself, so one handler can serve many items. The click is hooked up once, in Awake, so the
 * button has to be configured before then.
 */
#include "creatures/VPetItem.h"

#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "ui/hooks/InterfaceIcons.h"

void VPetItem::Configure(const Parts& parts) {
    _image = parts.Image;
    _level = parts.Level;
    _button = parts.Button;
}

void VPetItem::SetIcon(const std::string& name) {
    _icon = name;
    // The icon's name below the icons folder, as every other icon is loaded.
    InterfaceIcons::Load(_image.Get(), name);
}

void VPetItem::SetInteractable(bool value) {
    if (_button) _button->SetInteractable(value);
}

void VPetItem::Awake() {
    if (!_button) return;
    _button->onClick().AddListener(engine::WhileAlive(this, [](VPetItem& me) {
        me._onPressed.Raise(&me);
    }));
}

// Not limited to the listener added in Awake: others on the same button are removed as well.
void VPetItem::OnDestroy() {
    if (_button) _button->onClick().RemoveAllListeners();
}

void VPetItem::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Field("_icon", _icon);
    visitor.Field("Id", Id);
    visitor.Reference("_image", _image);
    visitor.Reference("_level", _level);
    visitor.Reference("_button", _button);
}
