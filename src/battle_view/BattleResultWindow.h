#pragma once

#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Text.h"

// A plain result text in the victory or the lose colour, with a restart of the battle scene.
class BattleResultWindow : public engine::MonoBehaviour {
public:
    static constexpr const char* VICTORY_TEXT = "VICTORY";
    static constexpr const char* LOSE_TEXT = "LOSE";
    static constexpr const char* BATTLE_SCENE = "BattleScene";

    std::string ResultText() const;
    void SetResultText(const std::string& value);
    void SetIsVictory(bool value);
    void RestartSceneHandle();

    void Visit(engine::Visitor& visitor) override;

private:
    engine::Ref<engine::Text> _resultText;
    engine::Color _victoryColor = engine::Color::white;
    engine::Color _loseColor = engine::Color::white;
};
