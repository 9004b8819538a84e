/*
 * Checks on enable that the scene object at the step's parent path exists, and ends the step when
 * it does not; an empty path skips the check.
 */
#include "tutorial/battle/BattleStepView.h"

#include <typeinfo>

#include "core/text/CompositeFormat.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeName.h"
#include "engine/core/WhileAlive.h"
#include "ui/dialogs/InBattleSplash.h"

void BattleStepView::OnEnable() {
    if (!ParentPath().empty() && !engine::GameObject::Find(ParentPath())) {
        EndBattleStep(ParentPath());
        return;
    }
    ParticleTutorial::OnEnable();
}

void BattleStepView::EndBattleStep(const std::string& what) {
    engine::Debug::LogWarning(
        CompositeFormat::Format(MISSING_WARNING, {engine::ShortTypeName(typeid(*this)), what}));
    auto* step = GetComponent<InBattleSplash>();
    if (!step) return;
    // Completing the step may destroy it, so the object is touched afterwards only while the guard
    // holds.
    const engine::AliveGuard alive(step);
    engine::GameObject* object = gameObject();
    step->CompleteStep(object);
    if (alive && step->DestroyOnComplete()) engine::Object::Destroy(object);
}
