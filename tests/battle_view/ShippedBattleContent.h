#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/startup/GameActions.h"
#include "battle_view/BattleViewComponentTypes.h"
#include "battle/CAnimationSystem.h"
#include "battle_view/Battle.h"
#include "battle_view/VPets.h"
#include "core/bundles/AssetBundlesManager.h"
#include "core/bundles/BundleFixture.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/GameObject.h"
#include "engine/fsm/FsmActionRegistry.h"
#include "support/FixturePath.h"
#include "ui/ViewFields.h"

// The shipped content (content/ of the source tree) packed as the application's bundles,
// with the battle's component types and the game's machine actions known.
class ShippedBattleContent : public BundleTest {
protected:
    void SetUp() override {
        BundleTest::SetUp();
        BattleViewComponentTypes::Register(engine::ComponentTypes::Global());
        StateMachineActions::RegisterGameActions(engine::FsmActionRegistry::Global());
        Pack(std::filesystem::path(FixturePath("bundles")).parent_path().parent_path().parent_path() / "content");
        ASSERT_TRUE(Copy().completed);
        ASSERT_TRUE(Initialize().completed);
    }

    // The asset at `path`, loaded to its end; null (and a failure) when it does not load.
    engine::GameObject* Load(const std::string& path) {
        Seen<engine::Ref<engine::GameObject>> seen;
        seen.Watch(AssetBundlesManager::Instance().LoadAssetAsync<engine::GameObject>(path));
        RunUntil([&] { return seen.Ended(); });
        EXPECT_FALSE(seen.error) << *seen.error;
        return seen.values.empty() ? nullptr : seen.values.front().Get();
    }

    struct Field {
        Battle* battle;
        VPets* pets;
        CAnimationSystem* player;
    };
    // The battle view and the atom player on "Client", with the creature registry; the view
    // plays the player's events on the machines, as in the battle scene.
    static Field MakeField() {
        auto* client = engine::GameObject::Create("Client");
        client->SetActive(false);
        auto* battle = client->AddComponent<Battle>();
        auto* pets = engine::GameObject::Create("Pets")->AddComponent<VPets>();
        auto* player = client->AddComponent<CAnimationSystem>();
        player->BattleView = battle;
        ui_fixtures::SetField(*battle, "_animationSystem", player);
        ui_fixtures::SetField(*battle, "_petsContainer", pets);
        client->SetActive(true);
        return {battle, pets, player};
    }
};
