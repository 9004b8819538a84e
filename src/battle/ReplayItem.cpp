#include "battle/ReplayItem.h"

#include "engine/core/Visitor.h"

void ReplayItem::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("FirstPlayerName", FirstPlayerName);
    visitor.Reference("SecondPlayerName", SecondPlayerName);
    visitor.Reference("FirstPlayerContainer", FirstPlayerContainer);
    visitor.Reference("SecondPlayerContainer", SecondPlayerContainer);
    visitor.Reference("WatchButton", WatchButton);
}

void ReplayItem::Awake() {
    if (!WatchButton) return;
    const engine::Ref<ReplayItem> self(this);
    WatchButton->onClick().AddListener([self] {
        if (self) self->_watch.OnNext(self);
    });
}

void ReplayItem::OnDestroy() {
    if (WatchButton) WatchButton->onClick().RemoveAllListeners();
    _watch.OnCompleted();
}
