/*
 * Builds a reward tile by hand, with border, icon and count as separate components, and checks
 * that the item's setters reach them: the icon name goes to a replaced loader, the count to the
 * text, and the rarity to the border's sprite.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progress/RewardItem.h"
#include "support/TestHost.h"
#include "ui/hooks/InterfaceIcons.h"

namespace {

using RewardItemTest = engine::testing::EngineTest;

TEST_F(RewardItemTest, TheTileShowsItsItemCountAndRarityBorder) {
    std::vector<std::string> icons;
    // Recording names instead of loading images exposes the path that is asked for: "ring_1"
    // arrives as "item/ring_1".
    InterfaceIcons::SetLoader([&](engine::Image*, const std::string& name) { icons.push_back(name); });
    engine::GameObject* tile = engine::GameObject::Create("Reward");
    auto* border = tile->AddComponent<engine::Image>();
    auto* icon = engine::GameObject::Create("Icon", tile->transform())->AddComponent<engine::Image>();
    auto* count = engine::GameObject::Create("Count", tile->transform())->AddComponent<engine::Text>();
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    for (const char* name : {"common", "uncommon", "magic", "rare"})
        sprites.push_back(std::make_shared<engine::Sprite>(name, engine::Vector2(8, 8)));
    auto* item = tile->AddComponent<RewardItem>();
    item->Configure(border, icon, nullptr, count, sprites);

    item->SetIcon("ring_1");
    item->SetCount(12);
    EXPECT_EQ(icons, std::vector<std::string>{"item/ring_1"});
    EXPECT_EQ(count->text(), "12");
    struct Case {
        const char* rarity;
        const char* border;  // the sprite shown after it
    };
    // The cases share one item and depend on their order: "common" has to follow "rare", because
    // the last two expect the border to stay as the case before left it.
    for (const Case c : {Case{"rare", "rare"}, Case{"common", "common"},
                         Case{"legendary", "common"},  // no sprite for it: unchanged
                         Case{"shiny", "common"}}) {   // not a rarity: unchanged
        item->SetRarity(c.rarity);
        ASSERT_NE(border->sprite(), nullptr);
        EXPECT_EQ(border->sprite()->name(), c.border) << c.rarity;
    }
}

}  // namespace
