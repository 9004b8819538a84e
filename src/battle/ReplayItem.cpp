/*
 * Publishes presses of the watch button as a stream that carries the item itself and completes
 * when the item is destroyed.
 */
#include "battle/ReplayItem.h"

#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"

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
    WatchButton->onClick().AddListener(engine::WhileAlive(this, [](ReplayItem& me) {
        me._watch.OnNext(engine::Ref<ReplayItem>(&me));
    }));
}

// Takes every listener off the button, also those added elsewhere, before completing the stream,
// so that no press follows its end.
void ReplayItem::OnDestroy() {
    if (WatchButton) WatchButton->onClick().RemoveAllListeners();
    _watch.OnCompleted();
}
