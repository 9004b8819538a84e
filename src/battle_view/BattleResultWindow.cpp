/*
 * Shows how a battle ended as a coloured word and reloads the battle scene on request, leaving the
 * text alone while no text component is set.
 */
#include "battle_view/BattleResultWindow.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Visitor.h"

std::string BattleResultWindow::ResultText() const {
    // Without a text component the answer is an empty string, the same as for a component whose
    // text is empty.
    return _resultText ? _resultText->text() : std::string();
}

void BattleResultWindow::SetResultText(const std::string& value) {
    if (_resultText) _resultText->SetText(value);
}

void BattleResultWindow::SetIsVictory(bool value) {
    SetResultText(value ? VICTORY_TEXT : LOSE_TEXT);
    if (_resultText) _resultText->SetColor(value ? _victoryColor : _loseColor);
}

void BattleResultWindow::RestartSceneHandle() {
    engine::SceneManager::LoadScene(BATTLE_SCENE);
}

void BattleResultWindow::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_resultText", _resultText);
    visitor.Field("_victoryColor", _victoryColor);
    visitor.Field("_loseColor", _loseColor);
}
