#pragma once

#include "engine/events/UiEvent.h"
#include "engine/ui/Button.h"

// A button that, while it does not react, raises a warning on click instead, so the view
// can say why it is disabled.
class ButtonWarningDisable : public engine::Button {
public:
    class WarningClickedEvent : public engine::UiEvent<> {};

    WarningClickedEvent& onWarningClick() { return m_OnWarningClick; }
    bool EnableWarningOnDisable() const { return m_EnableWarningOnDisable; }
    void SetEnableWarningOnDisable(bool value) { m_EnableWarningOnDisable = value; }

    void OnPointerClick(engine::PointerEventData& eventData) override;

    void Visit(engine::Visitor& visitor) override;

private:
    WarningClickedEvent m_OnWarningClick;
    bool m_EnableWarningOnDisable = false;
};
