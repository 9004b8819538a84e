/*
 * Keeps a tab's name colour and toggle background in step with whether it is selected. Awake
 * subscribes to the toggle's changes and paints the first state, and both paths end in
 * OnChangeToggleValue, which picks between the two looks stored by Configure.
 */
#include "guild/VChannelTab.h"

#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "engine/ui/Image.h"

void VChannelTab::Configure(const Parts& parts) {
    _notice = parts.Notice;
    _name = parts.Name;
    _activeText = parts.ActiveText;
    _inActiveText = parts.InActiveText;
    _active = parts.Active;
    _inActive = parts.InActive;
}

void VChannelTab::Awake() {
    ListItemToggle::Awake();
    engine::Toggle* toggle = Toggle();
    if (!toggle) return;
    // The handler ignores the item it is passed and reads this tab's own toggle again, so the look
    // follows the state at that moment.
    rx::AddTo(OnValueChanged().Add(engine::WhileAlive(this,
                                                      [](VChannelTab& me, ListItemToggle*) {
                                                          if (engine::Toggle* own = me.Toggle())
                                                              me.OnChangeToggleValue(own->isOn());
                                                      })),
              *this);
    // Paints the starting state without waiting for a change. Parts and looks have to be
    // configured by now to show here.
    OnChangeToggleValue(toggle->isOn());
}

void VChannelTab::OnChangeToggleValue(bool isOn) {
    if (_name) _name->SetColor(isOn ? _activeText : _inActiveText);
    engine::Toggle* toggle = Toggle();
    if (engine::Image* background = toggle ? toggle->image() : nullptr)
        background->SetSprite(isOn ? _active : _inActive);
}

void VChannelTab::Visit(engine::Visitor& visitor) {
    ListItemToggle::Visit(visitor);
    visitor.Reference("_notice", _notice);
    visitor.Reference("_name", _name);
    visitor.Field("_activeText", _activeText);
    visitor.Field("_inActiveText", _inActiveText);
    visitor.Field("_active", _active);
    visitor.Field("_inActive", _inActive);
}
