#pragma once

#include <optional>

#include "engine/core/MonoBehaviour.h"
#include "engine/events/IPointerClickHandler.h"
#include "engine/events/PointerEventData.h"
#include "rx/Event.h"
#include "rx/Observable.h"

// Turns pointer clicks on a 3D object (hit through a physics raycaster) into an event and
// a stream; a set click lock swallows the next click.
class Clickable3DObject : public engine::MonoBehaviour, public engine::IPointerClickHandler {
public:
    bool IsClickLockedOnce() const { return _isClickLockedOnce; }
    void SetIsClickLockedOnce(bool value) { _isClickLockedOnce = value; }

    rx::Event<engine::PointerEventData&> OnPressed;
    // Made on the first call, the same stream afterwards.
    rx::Observable<engine::PointerEventData> OnPressedAsObservable();

    void OnPointerClick(engine::PointerEventData& eventData) override;

    void Visit(engine::Visitor& visitor) override;

private:
    bool _isClickLockedOnce = false;
    std::optional<rx::Observable<engine::PointerEventData>> _onPressedAsObservable;
};
