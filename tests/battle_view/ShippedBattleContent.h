#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "battle/BattleComponentTypes.h"
#include "core/AssetBundlesManager.h"
#include "core/BundleFixture.h"
#include "core/actions/GameActions.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/GameObject.h"
#include "engine/fsm/FsmActionRegistry.h"
#include "support/FixturePath.h"

// The shipped content (content/ of the source tree) packed as the application's bundles,
// with the battle's component types and the game's machine actions known.
class ShippedBattleContent : public BundleTest {
protected:
    void SetUp() override {
        BundleTest::SetUp();
        BattleComponentTypes::Register(engine::ComponentTypes::Global());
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
};
