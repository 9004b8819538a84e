/*
 * Forwards presses of a button to the quest row or detail view above it in the hierarchy, looked
 * up once when the component wakes.
 */
#include "progress/QuestActionButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "progress/VDailyquestElement.h"
#include "progress/VQuestDetailView.h"

namespace {

template <class View>
bool Bind(QuestActionButton& relay, engine::Button& button) {
    View* view = relay.GetComponentInParent<View>(true);
    if (!view) return false;
    // The handler checks this reference at each press, because the view may be destroyed before
    // the button.
    const engine::Ref<View> bound(view);
    rx::AddTo(button.OnClickAsObservable().Subscribe([bound](rx::Unit) {
        if (bound) bound->OnClickActionButtondHandler();
    }),
              relay);
    return true;
}

}  // namespace

void QuestActionButton::Awake() {
    auto* button = GetComponent<engine::Button>();
    if (!button) return;
    // The detail view is tried only when no row is found.
    if (!Bind<VDailyquestElement>(*this, *button)) Bind<VQuestDetailView>(*this, *button);
}
