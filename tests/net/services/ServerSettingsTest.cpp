/*
 * Checks where the server settings come from: built-in defaults while no "Server" resource is
 * registered, and that resource's values afterwards. Each load hands out settings that the caller
 * may change freely.
 */
#include "net/ServerSettings.h"

#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "net/ServerSettingsFile.h"
#include "support/TestHost.h"

namespace {

class ServerSettingsTest : public engine::testing::EngineTest {};

TEST_F(ServerSettingsTest, TheBuildsResourceOrTheDefaultsGiveTheSettings) {
    // This load has to come before RegisterAsset below, or it would return the packed values.
    const ServerSettings defaults = ServerSettingsFile::Load();
    EXPECT_EQ(defaults.FullPrefix(), "qox.v000001");
    EXPECT_EQ(defaults.Protocols, "wamp.2.json");
    EXPECT_EQ(defaults.Realm, "dev");
    EXPECT_EQ(defaults.Timeout, 15);
    EXPECT_TRUE(defaults.CurrentClientVersionUrl.empty());

    ServerSettings packed;
    packed.Prefix = "kx";
    packed.Version = "v9";
    packed.ServerUrl = "wss://game.example/ws";
    packed.CurrentClientVersionUrl = "https://cv.example/current";
    // The factory holds its own copy of packed and builds a new ServerSettingsFile from it on each
    // call.
    engine::Resources::RegisterAsset("Server",
                                     [packed] { return std::make_unique<ServerSettingsFile>(packed); });

    // The start-up works on a copy and points it at the server of the day.
    ServerSettings working = ServerSettingsFile::Load();
    working.ServerUrl = "wss://other/ws";
    working.Version = "v10";
    EXPECT_EQ(working.FullPrefix(), "kx.v10");
    EXPECT_EQ(working.CurrentClientVersionUrl, "https://cv.example/current");
    // The changes to working must not show up in a later load.
    EXPECT_EQ(ServerSettingsFile::Load().ServerUrl, "wss://game.example/ws");
    EXPECT_EQ(ServerSettingsFile::Load().FullPrefix(), "kx.v9");
}

}  // namespace
