/*
 * Turns the request count into one delayed activation: only the step from 0 to 1 starts the timer
 * and the step back to 0 cancels it, so overlapping requests share a single wait.
 */
#include "ui/loading/VLoadingOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/WhileAlive.h"
#include "rx/Observable.h"

void VLoadingOverlay::Awake() {
    _showInterval.Dispose();
    _showInterval = rx::Disposable();
    _visibleCount = 0;
    _instance = this;
    gameObject()->SetActive(false);
}

void VLoadingOverlay::OnDestroy() {
    _showInterval.Dispose();
}

void VLoadingOverlay::SetIsVisible(bool value) {
    const int old = _visibleCount;
    if (!value && old == 0) return;
    _visibleCount = value ? old + 1 : old - 1;
    if (value && old == 0) {
        _showInterval.Dispose();
        _showInterval =
            rx::Timer(SHOW_DELAY).Subscribe(engine::WhileAlive(this, [](VLoadingOverlay& me, std::int64_t) {
                me.gameObject()->SetActive(true);
            }));
    } else if (!value && _visibleCount == 0) {
        _showInterval.Dispose();
        gameObject()->SetActive(false);
    }
    // Done on each count in, so the overlay is drawn above siblings added after it was last
    // raised.
    if (value) transform()->SetAsLastSibling();
}
