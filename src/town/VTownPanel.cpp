#include "town/VTownPanel.h"

#include "engine/core/Visitor.h"

bool VTownPanel::IsVisible() const {
    return gameObject()->activeSelf();
}

void VTownPanel::SetIsVisible(bool value) {
    Show(gameObject(), value);
}

void VTownPanel::Show(engine::GameObject* button, bool value) {
    if (button && button->activeSelf() != value) button->SetActive(value);
}

void VTownPanel::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_chatsButton", _chatsButton);
    visitor.Reference("_pvpButton", _pvpButton);
    visitor.Reference("_mapButton", _mapButton);
    visitor.Reference("_questsButton", _questsButton);
    visitor.Field("IgnoreNewMsgNotif", IgnoreNewMsgNotif);
}
