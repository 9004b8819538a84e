#include "battle_view/EnergyInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle_view/EffectIconTemplate.h"
#include "battle_view/ManaPipCount.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "support/TestHost.h"
#include "ui/ViewFields.h"

namespace {

using engine::GameObject;
using ui_fixtures::SetField;

// The view with its text, bar, two sprites and two crystal containers; the game's time
// stands still, so only unscaled time moves the fades.
class EnergyInfoTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* root = GameObject::Create("Energy");
        info = root->AddComponent<EnergyInfo>();
        text = GameObject::Create("Text", root->transform())->AddComponent<engine::Text>();
        bar = GameObject::Create("Bar", root->transform())->AddComponent<engine::Slider>();
        enabled = GameObject::Create("Enabled", root->transform())->transform();
        disabled = GameObject::Create("Disabled", root->transform())->transform();
        SetField(*info, "_text", text);
        SetField(*info, "_manaProgress", bar);
        SetField(*info, "_enabledCrystalsContainer", enabled);
        SetField(*info, "_disabledCrystalsContainer", disabled);
        SetField(*info, "_enabledCrystal", battle_view_fixtures::NamedSprite("lit"));
        SetField(*info, "_disabledCrystal", battle_view_fixtures::NamedSprite("unlit"));
        engine::Time::SetTimeScale(0.0f);
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1.0f);
        EngineTest::TearDown();
    }

    // Alpha of each crystal in the view's list, rounded to tenths.
    static std::vector<float> Alphas(const std::vector<engine::Ref<engine::Image>>& crystals) {
        std::vector<float> alphas;
        for (const auto& crystal : crystals)
            alphas.push_back(crystal ? std::round(crystal->color().a * 10.0f) / 10.0f : -1.0f);
        return alphas;
    }
    std::vector<float> Lit() const { return Alphas(info->EnabledCrystals()); }
    std::vector<float> Unlit() const { return Alphas(info->DisabledCrystals()); }

    EnergyInfo* info = nullptr;
    engine::Text* text = nullptr;
    engine::Slider* bar = nullptr;
    engine::Transform* enabled = nullptr;
    engine::Transform* disabled = nullptr;
};

using Levels = std::vector<float>;

TEST_F(EnergyInfoTest, CrystalsGrowAndShrinkWithTheMaximumAndCrossFadeOnUnscaledTime) {
    info->SetEnergy(2, 3);
    ASSERT_EQ(enabled->childCount(), 3);
    ASSERT_EQ(disabled->childCount(), 3);
    EXPECT_EQ(enabled->GetChild(0)->gameObject()->name(), EnergyInfo::ENABLED_CRYSTAL_NAME);
    EXPECT_EQ(disabled->GetChild(0)->gameObject()->name(), EnergyInfo::DISABLED_CRYSTAL_NAME);
    EXPECT_EQ(info->EnabledCrystals()[0]->sprite()->name(), "lit");
    EXPECT_EQ(info->DisabledCrystals()[0]->sprite()->name(), "unlit");
    EXPECT_FLOAT_EQ(bar->value(), 2.0f / 3.0f);
    EXPECT_EQ(text->text(), "2/3");
    // New crystals start clear; the ones to show fade in, the clear ones have nothing to fade out.
    EXPECT_EQ(Lit(), (Levels{0, 0, 0}));
    EXPECT_EQ(Unlit(), (Levels{0, 0, 0}));
    RunFor({0.1});
    EXPECT_EQ(Lit(), (Levels{0.5, 0.5, 0}));
    EXPECT_EQ(Unlit(), (Levels{0, 0, 0.5}));
    RunFor({0.15});
    EXPECT_EQ(Lit(), (Levels{1, 1, 0}));
    EXPECT_EQ(Unlit(), (Levels{0, 0, 1}));

    // One crystal less: the first of each list goes, the lit one after its fade.
    engine::Ref<engine::Image> firstLit = info->EnabledCrystals()[0];
    info->SetEnergy(0, 2);
    EXPECT_EQ(text->text(), "0/2");
    EXPECT_FLOAT_EQ(bar->value(), 0.0f);
    RunFor({0.1});
    EXPECT_EQ(disabled->childCount(), 2);  // the clear one at once
    ASSERT_TRUE(firstLit);
    EXPECT_EQ(Lit(), (Levels{0.5, 0}));
    EXPECT_EQ(Unlit(), (Levels{0.5, 1}));
    RunFor({0.15});
    EXPECT_FALSE(firstLit);
    EXPECT_EQ(enabled->childCount(), 2);
    EXPECT_EQ(Lit(), (Levels{0, 0}));
    EXPECT_EQ(Unlit(), (Levels{1, 1}));

    // More energy than crystals lights them all; no maximum draws an empty bar.
    info->SetEnergy(5, 2);
    RunFor({0.25});
    EXPECT_EQ(Lit(), (Levels{1, 1}));
    EXPECT_EQ(Unlit(), (Levels{0, 0}));
    info->SetEnergy(0, 0);
    EXPECT_FLOAT_EQ(bar->value(), 0.0f);
    EXPECT_EQ(text->text(), "0/0");
    RunFor({0.25});
    EXPECT_EQ(enabled->childCount(), 0);
    EXPECT_EQ(disabled->childCount(), 0);
}

TEST_F(EnergyInfoTest, TheLastCallWinsOverAFadeStillRunning) {
    info->SetEnergy(3, 3);
    RunFor({0.25});
    info->SetEnergy(0, 3);
    info->SetEnergy(3, 3);  // the lit crystals are still fully lit, the unlit ones still clear
    RunFor({0.25});
    EXPECT_EQ(Lit(), (Levels{1, 1, 1}));
    EXPECT_EQ(Unlit(), (Levels{0, 0, 0}));

    info->SetEnergy(0, 3);
    RunFor({0.1});
    info->SetEnergy(3, 3);  // half way: they fade in again from clear
    EXPECT_EQ(Lit(), (Levels{0, 0, 0}));
    RunFor({0.25});
    EXPECT_EQ(Lit(), (Levels{1, 1, 1}));
    EXPECT_EQ(Unlit(), (Levels{0, 0, 0}));
}

// A maximum from the server beyond the row's room draws a full row and says so once; the text
// keeps the server's numbers.
TEST_F(EnergyInfoTest, AMaximumBeyondTheRowsRoomDrawsAFullRowAndWarnsOnce) {
    const auto room = static_cast<std::size_t>(ManaPipCount::MAX_PIPS);
    for (const int maximum : {20000, 20000, 2147483647}) {
        SCOPED_TRACE(maximum);
        info->SetEnergy(5, maximum);
        EXPECT_EQ(info->EnabledCrystals().size(), room);
        EXPECT_EQ(info->DisabledCrystals().size(), room);
        EXPECT_EQ(text->text(), "5/" + std::to_string(maximum));
    }
    EXPECT_EQ(Host().CountLog("maximum 20000 ", engine::LogType::Warning), 1);
    EXPECT_EQ(Host().CountLog("maximum 2147483647 ", engine::LogType::Warning), 1);
}

TEST_F(EnergyInfoTest, TheTextIsSetAfterTheSwitchTime) {
    engine::Time::SetTimeScale(1.0f);
    text->SetText("before");
    info->SetupText("after");
    RunFor({0.15});
    EXPECT_EQ(text->text(), "before");
    RunFor({0.1});
    EXPECT_EQ(text->text(), "after");
}

}  // namespace
