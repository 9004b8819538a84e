#pragma once

#include <boost/json.hpp>

#include <memory>
#include <string>

#include "devserver/DevServer.h"
#include "engine/core/LogType.h"
#include "net/MainServerService.h"
#include "support/MainServerStart.h"
#include "support/ServerHarness.h"
#include "support/TestHost.h"

// The client against the stand-in game server over a real socket, with its fixture data. A
// test that needs answers the server does not give overrides Connect to put a scripted peer
// (`harness`) in the server's place. Its users link the stand-in server.
class StandInServerTest : public engine::testing::EngineTest {
protected:
    static constexpr const char* Ticket =
        R"({"device_id":"dev-1","user_guid":"guid-1","locale":"en","client_version":"0.1.0"})";

    StandInServerTest() : server(devserver::Fixtures::Load(KESTROM_DEVSERVER_DATA)) {}

    void TearDown() override {
        harness.reset();
        EngineTest::TearDown();
    }

    virtual void Connect() {
        MainServerService::SetTicket(Ticket);
        ASSERT_TRUE(test_support::StartMainServer(Host(), server.WebSocketUrl()));
    }

    // Connects to a scripted peer instead, which answers only what the test scripts.
    void ConnectToScriptedPeer() { harness = std::make_unique<ServerHarness>(Host()); }
    // The scripted peer answers the procedure as the stand-in server's fixtures do.
    void AnswerAsTheServer(const std::string& procedure) {
        harness->Answer(procedure, boost::json::serialize((*server.Data().Answer(procedure))[0]));
    }

    // Exceptions and errors logged so far.
    int Failures() {
        return Host().CountLog("", engine::LogType::Exception) + Host().CountLog("", engine::LogType::Error);
    }

    devserver::DevServer server;
    std::unique_ptr<ServerHarness> harness;
};
