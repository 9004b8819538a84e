#pragma once

#include "engine/events/IPointerClickHandler.h"
#include "engine/events/ISubmitHandler.h"
#include "engine/events/UiEvent.h"
#include "engine/ui/Selectable.h"
#include "rx/Observable.h"
#include "rx/Unit.h"

namespace engine {

// A control that raises `onClick` when it is clicked with the left button (or
// submitted) while active and interactable.
class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    UiEvent<>& onClick() { return _onClick; }

    // One value per click, for as long as the subscription lasts.
    rx::Observable<rx::Unit> OnClickAsObservable();

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;

protected:
    // The click itself: nothing unless active and interactable.
    void Press();

private:
    UiEvent<> _onClick;
};

}  // namespace engine
