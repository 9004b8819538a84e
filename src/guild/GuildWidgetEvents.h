#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/Ref.h"
#include "engine/events/UiEvent.h"
#include "rx/Disposable.h"

// A widget event's listener held as a disposable, so that it joins a subscription group:
// disposing it removes the listener (nothing to remove once the widget is gone).
template <class W, class... Args>
rx::Disposable ListenWidget(W& widget, engine::UiEvent<Args...>& (W::*event)(),
                            std::type_identity_t<std::function<void(Args...)>> handler) {
    const auto id = (widget.*event)().AddListener(std::move(handler));
    const engine::Ref<W> ref(&widget);
    return rx::Disposable::Create([ref, event, id] {
        if (W* alive = ref.Get()) (alive->*event)().RemoveListener(id);
    });
}
