#include "ui/loading/VLoadingOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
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
        const engine::Ref<VLoadingOverlay> self(this);
        _showInterval.Dispose();
        _showInterval = rx::Timer(SHOW_DELAY).Subscribe([self](std::int64_t) {
            if (self) self->gameObject()->SetActive(true);
        });
    } else if (!value && _visibleCount == 0) {
        _showInterval.Dispose();
        gameObject()->SetActive(false);
    }
    if (value) transform()->SetAsLastSibling();
}
