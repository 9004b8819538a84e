/*
 * Funnels left clicks and submits through one guarded press that invokes the click event, which
 * can also be observed as a stream.
 */
#include "engine/ui/Button.h"

#include "engine/events/PointerEventData.h"

namespace engine {

rx::Observable<rx::Unit> Button::OnClickAsObservable() {
    Ref<Button> self(this);
    return rx::Observable<rx::Unit>::Create([self](const rx::Observer<rx::Unit>& observer) {
        // The check runs at subscription, which may come after the button is gone; the id lets
        // disposal remove this listener alone.
        if (!self) return rx::Disposable::Empty();
        const auto id = self->_onClick.AddListener([observer] { observer.OnNext(rx::Unit{}); });
        return rx::Disposable::Create([self, id] {
            if (self) self->_onClick.RemoveListener(id);
        });
    });
}

void Button::Press() {
    if (!IsActive() || !IsInteractable()) return;
    _onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    Press();
}

void Button::OnSubmit(BaseEventData&) {
    Press();
}

}  // namespace engine
