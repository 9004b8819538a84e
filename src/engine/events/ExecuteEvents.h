/*
 * Delivers interface events to components. A caller passes an object, a data record and one of the
 * typed constants below; the constant fixes the handler interface H and knows which method to call
 * and which record type that method needs. Execute takes a snapshot of the matching components
 * through Receivers and calls each in turn, while the hierarchy variants repeat this on parent
 * after parent until an object has a receiver. CanHandleEvent and GetEventHandler ask the same
 * question through the same filter without calling a handler. The class keeps no changing state,
 * so handlers may send further events from inside an event.
 */
#pragma once

#include <exception>
#include <stdexcept>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/events/AxisEventData.h"
#include "engine/events/BaseEventData.h"
#include "engine/events/IBeginDragHandler.h"
#include "engine/events/ICancelHandler.h"
#include "engine/events/IDeselectHandler.h"
#include "engine/events/IDragHandler.h"
#include "engine/events/IDropHandler.h"
#include "engine/events/IEndDragHandler.h"
#include "engine/events/IInitializePotentialDragHandler.h"
#include "engine/events/IMoveHandler.h"
#include "engine/events/IPointerClickHandler.h"
#include "engine/events/IPointerDownHandler.h"
#include "engine/events/IPointerEnterHandler.h"
#include "engine/events/IPointerExitHandler.h"
#include "engine/events/IPointerUpHandler.h"
#include "engine/events/IScrollHandler.h"
#include "engine/events/ISelectHandler.h"
#include "engine/events/ISubmitHandler.h"
#include "engine/events/IUpdateSelectedHandler.h"
#include "engine/events/PointerEventData.h"

namespace engine {

// Sends an event of one kind (a handler interface H and the call on it) to the
// components of an object that implement H and are active and enabled (components that
// cannot be disabled always count). A handler that throws is logged and the others
// still run.
class ExecuteEvents {
public:
    // A plain function pointer, so only lambdas without captures convert to it. Whatever a handler
    // needs has to travel in the event data.
    template <class H>
    using EventFunction = void (*)(H& handler, BaseEventData& eventData);

    // Sends to one object; true when at least one component took it.
    template <class H>
    static bool Execute(GameObject* target, BaseEventData& eventData, EventFunction<H> function);

    // Sends to the first object, from `root` up its parents, that takes it; returns that
    // object, or null.
    template <class H>
    static GameObject* ExecuteHierarchy(GameObject* root, BaseEventData& eventData,
                                        EventFunction<H> function);

    // The first object, from `root` up its parents, that would take an H.
    template <class H>
    static GameObject* GetEventHandler(GameObject* root);

    // Whether Execute with this H would return true for the object at this moment; no handler is
    // called.
    template <class H>
    static bool CanHandleEvent(GameObject* object);

    // The data as the record type the handler expects; a record of the wrong type is a
    // programming error (std::invalid_argument).
    template <class T>
    static T& ValidateEventData(BaseEventData& eventData) {
        // The pointer form of the cast yields null on a mismatch, which lets the error below carry
        // its own message. When thrown inside Execute it is logged there for that receiver and
        // does not reach the sender.
        auto* typed = dynamic_cast<T*>(&eventData);
        if (!typed) throw std::invalid_argument("ExecuteEvents: the event data is not of the handler's type");
        return *typed;
    }

    // The constants are declared as EventFunction rather than auto because a template argument
    // cannot be deduced from a lambda: with the pointer type, Execute(object, data,
    // pointerEnterHandler) finds H by itself.
    static inline const EventFunction<IPointerEnterHandler> pointerEnterHandler = [](IPointerEnterHandler& h,
                                                                                     BaseEventData& d) {
        h.OnPointerEnter(ValidateEventData<PointerEventData>(d));
    };
    static inline const EventFunction<IPointerExitHandler> pointerExitHandler = [](IPointerExitHandler& h,
                                                                                   BaseEventData& d) {
        h.OnPointerExit(ValidateEventData<PointerEventData>(d));
    };
    static inline const EventFunction<IPointerDownHandler> pointerDownHandler = [](IPointerDownHandler& h,
                                                                                   BaseEventData& d) {
        h.OnPointerDown(ValidateEventData<PointerEventData>(d));
    };
    static inline const EventFunction<IPointerUpHandler> pointerUpHandler =
        [](IPointerUpHandler& h, BaseEventData& d) { h.OnPointerUp(ValidateEventData<PointerEventData>(d)); };
    static inline const EventFunction<IPointerClickHandler> pointerClickHandler = [](IPointerClickHandler& h,
                                                                                     BaseEventData& d) {
        h.OnPointerClick(ValidateEventData<PointerEventData>(d));
    };
    static inline const EventFunction<IInitializePotentialDragHandler> initializePotentialDrag =
        [](IInitializePotentialDragHandler& h, BaseEventData& d) {
            h.OnInitializePotentialDrag(ValidateEventData<PointerEventData>(d));
        };
    static inline const EventFunction<IBeginDragHandler> beginDragHandler =
        [](IBeginDragHandler& h, BaseEventData& d) { h.OnBeginDrag(ValidateEventData<PointerEventData>(d)); };
    static inline const EventFunction<IDragHandler> dragHandler = [](IDragHandler& h, BaseEventData& d) {
        h.OnDrag(ValidateEventData<PointerEventData>(d));
    };
    static inline const EventFunction<IEndDragHandler> endDragHandler =
        [](IEndDragHandler& h, BaseEventData& d) { h.OnEndDrag(ValidateEventData<PointerEventData>(d)); };
    static inline const EventFunction<IDropHandler> dropHandler = [](IDropHandler& h, BaseEventData& d) {
        h.OnDrop(ValidateEventData<PointerEventData>(d));
    };
    static inline const EventFunction<IScrollHandler> scrollHandler =
        [](IScrollHandler& h, BaseEventData& d) { h.OnScroll(ValidateEventData<PointerEventData>(d)); };
    // No type check here, as the handler takes the base record: any event data will do. The same
    // holds for select, deselect, submit and cancel.
    static inline const EventFunction<IUpdateSelectedHandler> updateSelectedHandler =
        [](IUpdateSelectedHandler& h, BaseEventData& d) { h.OnUpdateSelected(d); };
    static inline const EventFunction<ISelectHandler> selectHandler = [](ISelectHandler& h,
                                                                         BaseEventData& d) { h.OnSelect(d); };
    static inline const EventFunction<IDeselectHandler> deselectHandler =
        [](IDeselectHandler& h, BaseEventData& d) { h.OnDeselect(d); };
    // The one kind that needs an AxisEventData; sending it with a pointer record logs an error for
    // each receiver and moves nothing.
    static inline const EventFunction<IMoveHandler> moveHandler = [](IMoveHandler& h, BaseEventData& d) {
        h.OnMove(ValidateEventData<AxisEventData>(d));
    };
    static inline const EventFunction<ISubmitHandler> submitHandler = [](ISubmitHandler& h,
                                                                         BaseEventData& d) { h.OnSubmit(d); };
    static inline const EventFunction<ICancelHandler> cancelHandler = [](ICancelHandler& h,
                                                                         BaseEventData& d) { h.OnCancel(d); };

private:
    // The components of `object` that would take an H now, as handles: a handler may
    // destroy the others while the event runs.
    template <class H>
    static std::vector<Ref<Component>> Receivers(GameObject* object);

    // A component that is not a Behaviour has no enabled state to ask for, so it passes.
    static bool ShouldSendTo(const Component& component) {
        const auto* behaviour = dynamic_cast<const Behaviour*>(&component);
        return behaviour ? behaviour->isActiveAndEnabled() : true;
    }
};

template <class H>
std::vector<Ref<Component>> ExecuteEvents::Receivers(GameObject* object) {
    std::vector<Ref<Component>> receivers;
    // A null, destroyed or inactive object has no receivers, so callers may pass a selection or
    // hover target without testing it first.
    if (!object || !object->IsAlive() || !object->activeInHierarchy()) return receivers;
    for (const auto& component : object->components()) {
        // H and Component are unrelated types, so this casts across to the interface through the
        // component's dynamic type; a static cast would not compile.
        if (dynamic_cast<H*>(component.get()) && ShouldSendTo(*component))
            receivers.emplace_back(component.get());
    }
    return receivers;
}

template <class H>
bool ExecuteEvents::Execute(GameObject* target, BaseEventData& eventData, EventFunction<H> function) {
    // The list is fixed before the first call: a component added by a handler during the event
    // does not get it, and changes to the object's component list cannot disturb this loop.
    const auto receivers = Receivers<H>(target);
    for (const Ref<Component>& receiver : receivers) {
        Component* component = receiver.Get();
        // An earlier receiver may have destroyed this one. The enabled test is not repeated, so
        // one that was merely disabled in the meantime is still called.
        if (!component) continue;
        // The try sits inside the loop so that one failure costs only its own receiver. Exceptions
        // not derived from std::exception pass through and end the event.
        try {
            function(*dynamic_cast<H*>(component), eventData);
        } catch (const std::exception& error) {
            Debug::LogException(error);
        }
    }
    // Counts the receivers found, not the calls that succeeded: with two receivers, where the
    // first throws after destroying the second, the result is still true. A failing handler
    // therefore still stops the event from climbing to the parent.
    return !receivers.empty();
}

template <class H>
GameObject* ExecuteEvents::ExecuteHierarchy(GameObject* root, BaseEventData& eventData,
                                            EventFunction<H> function) {
    // The step to the parent is taken only after an object had no receivers, so no handler has run
    // that could have destroyed it. For a label inside a button, a click finds nothing on the
    // label, is taken by the button and returns the button; the button's parents are not asked.
    for (Transform* t = root ? root->transform() : nullptr; t; t = t->parent()) {
        GameObject* object = t->gameObject();
        if (Execute<H>(object, eventData, function)) return object;
    }
    return nullptr;
}

template <class H>
bool ExecuteEvents::CanHandleEvent(GameObject* object) {
    // Uses the filter Execute uses, so the two cannot disagree unless the object changes in
    // between.
    return !Receivers<H>(object).empty();
}

template <class H>
GameObject* ExecuteEvents::GetEventHandler(GameObject* root) {
    // The same climb as ExecuteHierarchy without sending, so a caller can learn the target first
    // and send to it later. By then the object may have stopped taking the event.
    for (Transform* t = root ? root->transform() : nullptr; t; t = t->parent()) {
        if (CanHandleEvent<H>(t->gameObject())) return t->gameObject();
    }
    return nullptr;
}

}  // namespace engine
