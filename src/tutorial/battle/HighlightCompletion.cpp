/*
 * Ties the battle view's highlight event to the completion of one step; attaching again first
 * drops the earlier hook, even when no battle is then found.
 */
#include "tutorial/battle/HighlightCompletion.h"

#include "battle_view/Battle.h"
#include "engine/core/GameObject.h"
#include "ui/dialogs/InBattleSplash.h"

bool HighlightCompletion::Attach(InBattleSplash& step) {
    Detach();
    Battle* battle = engine::Object::FindObjectOfType<Battle>();
    if (!battle) return false;
    const engine::Ref<InBattleSplash> target(&step);
    _hook = battle->OnHighlightTargets.Add([target](const std::optional<SubclassSlot>&, int, bool) {
        if (target) target->CompleteStep(target->gameObject());
    });
    return true;
}
