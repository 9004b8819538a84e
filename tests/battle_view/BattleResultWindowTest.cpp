/*
 * Checks that a result window writes VICTORY or LOSE in the colour set for it, and that a text set
 * directly replaces only the words.
 */
#include "battle_view/BattleResultWindow.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "support/TestHost.h"
#include "ui/ViewFields.h"

namespace {

using ui_fixtures::SetField;

class BattleResultWindowTest : public engine::testing::EngineTest {};

TEST_F(BattleResultWindowTest, TheResultShowsVictoryOrLoseInItsColour) {
    auto* object = engine::GameObject::Create("Result");
    auto* window = object->AddComponent<BattleResultWindow>();
    auto* text = engine::GameObject::Create("Text", object->transform())->AddComponent<engine::Text>();
    SetField(*window, "_resultText", text);
    SetField(*window, "_victoryColor", engine::Color::green);
    SetField(*window, "_loseColor", engine::Color::red);

    window->SetIsVictory(true);
    EXPECT_EQ(window->ResultText(), "VICTORY");
    EXPECT_EQ(text->color(), engine::Color::green);
    window->SetIsVictory(false);
    EXPECT_EQ(window->ResultText(), "LOSE");
    EXPECT_EQ(text->color(), engine::Color::red);
    // The window was last set to a loss, so "Draw" appears in red: setting the text leaves the
    // colour as it was, and a caller who wants another one must set the result first.
    window->SetResultText("Draw");
    EXPECT_EQ(text->text(), "Draw");
    EXPECT_EQ(text->color(), engine::Color::red);
}

}  // namespace
