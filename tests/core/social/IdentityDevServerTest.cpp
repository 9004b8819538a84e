/*
 * Takes a desktop player through one whole session against a DevServer that runs on fixture data.
 * The device facts feed SocialService, its user information becomes the ticket for
 * MainServerService, and the same information is then sent by Link. The order matters: sign in
 * before reading the information, set the ticket before connecting, and subscribe before the
 * server publishes.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <string>

#include "core/profile/ProfileService.h"
#include "core/social/AuthenticatorService.h"
#include "core/social/SocialService.h"
#include "devserver/DevServer.h"
#include "engine/core/Application.h"
#include "engine/core/SystemInfo.h"
#include "net/MainServerService.h"
#include "progress/MailService.h"
#include "support/MainServerStart.h"
#include "support/TestHost.h"

namespace {

// The desktop road against the stand-in game server: the ticket logs in, "link" travels,
// and the player topic's pushes reach their cache.
class IdentityDevServerTest : public engine::testing::EngineTest {
protected:
    // The fixture data is loaded from the place named by a macro of the build, before the test
    // body asks for the server's URL.
    IdentityDevServerTest() : server(devserver::Fixtures::Load(KESTROM_DEVSERVER_DATA)) {}

    devserver::DevServer server;
};

TEST_F(IdentityDevServerTest, TheTicketLogsInLinkIsSentAndPushesArrive) {
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
    engine::SystemInfo::SetDeviceUniqueIdentifier("dev-1");
    engine::SystemInfo::SetDeviceName("desk");
    engine::SystemInfo::SetDeviceModel("PC");
    bool signedIn = false;
    auto signIn = SocialService::Instance().Authenticate().Subscribe([&](rx::Unit) { signedIn = true; });
    // No frame is run before this check, because the desktop sign-in answers during Subscribe.
    ASSERT_TRUE(signedIn);

    SocialUserInformation ticket = SocialService::Instance().GetUserInformation();
    // GetUserInformation does not fill in the locale or the client version, so they are added
    // before the ticket is made.
    ticket.Locale = "en";
    ticket.ClientVersion = "0.1.0";
    MainServerService::SetTicket(ticket.ToTicket());
    ASSERT_TRUE(test_support::StartMainServer(Host(), server.WebSocketUrl()));
    EXPECT_EQ(MainServerService::UserId(), 100234);

    int mailChanges = 0;
    auto mail = MailService::Instance().OnChangedMails().Add([&] { ++mailChanges; });
    ProfileService::Instance().Subscribe();
    // The server answers in order: once "link" is answered, the subscription stands.
    AuthenticatorService::Instance().Link(ticket);
    ASSERT_TRUE(WaitFor([] { return AuthenticatorService::Instance().IsLinked(); }, {10.0}));

    ASSERT_FALSE(server.Calls().empty());
    // Link is the last call the client made, so its record is at the end of the list.
    const devserver::ReceivedCall link = server.Calls().back();
    EXPECT_EQ(link.Procedure, "link");
    // The guid is not fixed by the test, so it is inserted from the ticket; "desk_PC" is the
    // device name and model joined by an underscore.
    EXPECT_EQ(boost::json::serialize(link.Arguments),
              R"({"device_id":"dev-1","game_center_id":null,"play_games_id":null,"standalone_id":"desk_PC",)"
              R"("user_guid":")" +
                  *ticket.UserGuid + R"(","user_name":"desk"})");

    // The topic ends in the user id checked after the login, 100234, which is how the push finds
    // this player.
    server.Publish("player.100234", boost::json::parse(R"({"type":"MailChanges","mail":[{"id":"m-9"}]})"));
    ASSERT_TRUE(WaitFor([&] { return mailChanges == 1; }, {10.0}));
    ASSERT_EQ(MailService::Instance().Mails().Count(), 1);
    EXPECT_EQ(MailService::Instance().Mails()[0]->Id, "m-9");
    // The handler refers to a local counter and has to be removed before that counter goes out of
    // scope.
    mail.Dispose();
}

}  // namespace
