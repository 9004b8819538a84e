#pragma once

#include "engine/events/StandaloneInputModule.h"
#include "ui/IPointerNotifications.h"

// The engine's standard input module with the global pointer notifications added, for the
// first finger or the left mouse button. The game's own input module gives the same
// notifications and takes its place.
class PointerNotificationsModule : public engine::StandaloneInputModule, public IPointerNotifications {
public:
    const rx::Event<const engine::PointerEventData&>& OnPointerDown() const override { return _down; }
    const rx::Event<const engine::PointerEventData&>& OnPointerDrag() const override { return _drag; }
    const rx::Event<const engine::PointerEventData&>& OnPointerUp() const override { return _up; }

    void Process() override;

private:
    void Notify(const rx::Event<const engine::PointerEventData&>& event, engine::Vector2 position);

    rx::Event<const engine::PointerEventData&> _down, _drag, _up;
    bool _pressed = false;
    engine::Vector2 _last;
};
