/*
 * Opens a tutorial child by its name when a turn event arrives, and hides it when a COMPLETE_STEP
 * message brings its object. The two turn handlers each build a name from the count and hand it to
 * Open. Completion takes its own way, through the message registered in Awake.
 */
#include "tutorial/battle/InBattleTutorial.h"

#include <any>

#include "battle_view/Battle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/WhileAlive.h"
#include "ui/dialogs/InBattleSplash.h"

void InBattleTutorial::Awake() {
    RegisterMessage(InBattleSplash::COMPLETE_STEP, [this](const std::any& argument) {
        if (const auto* step = std::any_cast<engine::GameObject*>(&argument)) CompleteStep(*step);
    });
}

void InBattleTutorial::Start() {
    _turnHandlers.Add(
        Battle::OnTutorialTurn.Add(engine::WhileAlive(this, &InBattleTutorial::OnTutorialTurn)));
    _turnHandlers.Add(Battle::OnTurnAnimationsPlayed.Add(
        engine::WhileAlive(this, &InBattleTutorial::OnTurnAnimationsPlayed)));
}

void InBattleTutorial::OnDestroy() {
    _turnHandlers.Dispose();
}

void InBattleTutorial::CompleteStep(engine::GameObject* step) {
    if (step) step->SetActive(false);
}

void InBattleTutorial::OnTutorialTurn(int turn, const std::string&) {
    // The child count bounds the turn: with three children, turns 0 to 2 go on to Open.
    if (turn < 0 || turn >= transform()->childCount()) return;
    Open(std::to_string(turn));
}

void InBattleTutorial::OnTurnAnimationsPlayed(int turn) {
    // A report for a turn that is no longer the current one is dropped.
    if (turn != Battle::TurnNumber) return;
    Open(std::to_string(turn) + ANIMATIONS_COMPLETED_SUFFIX);
}

void InBattleTutorial::Open(const std::string& stepName) {
    // A step the asset does not have is skipped.
    for (int i = 0; i < transform()->childCount(); ++i) {
        engine::GameObject* child = transform()->GetChild(i)->gameObject();
        if (child->name() == stepName) {
            child->SetActive(true);
            return;
        }
    }
}
