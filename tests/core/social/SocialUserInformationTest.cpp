/*
 * Checks the exact JSON text that ToTicket writes for four sets of members. One parameterised body
 * compares whole strings, so key order, spacing and escaping count as much as the values do.
 */
#include "core/social/SocialUserInformation.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TicketCase {
    const char* name;
    SocialUserInformation information;
    std::string ticket;
};

// The quotes inside the name check escaping: Ann "A" has to appear in the ticket as Ann \"A\".
SocialUserInformation Filled() {
    SocialUserInformation information;
    information.DeviceId = "d-1";
    information.GameCenterId = "gc-2";
    information.PlayGamesId = "pg-3";
    information.StandaloneId = "host_PC";
    information.UserGuid = "guid-4";
    information.UserName = "Ann \"A\"";
    information.Locale = "ru";
    information.ClientVersion = "1.4.0";
    return information;
}

// Leaves the three platform ids and the name unset, and the expected ticket drops those keys
// altogether. The other four keys would stay and show null, as the NothingSet case does.
SocialUserInformation NotSignedIn() {
    SocialUserInformation information;
    information.DeviceId = "d-1";
    information.UserGuid = "guid-4";
    information.Locale = "en";
    information.ClientVersion = "1.4.0";
    return information;
}

SocialUserInformation EmptyName() {
    SocialUserInformation information;
    information.StandaloneId = "host_PC";
    information.UserName = "";
    return information;
}

class SocialUserInformationTicketTest : public ::testing::TestWithParam<TicketCase> {};

TEST_P(SocialUserInformationTicketTest, IsCompactJsonInMemberOrderWithTheOmissionRules) {
    EXPECT_EQ(GetParam().information.ToTicket(), GetParam().ticket);
}

// The lambda turns each case name into part of the test name, so names must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Tickets, SocialUserInformationTicketTest,
    ::testing::Values(
        TicketCase{
            "NothingSet", {}, R"({"device_id":null,"user_guid":null,"locale":null,"client_version":null})"},
        TicketCase{"NotSignedIn", NotSignedIn(),
                   R"({"device_id":"d-1","user_guid":"guid-4","locale":"en","client_version":"1.4.0"})"},
        TicketCase{
            "EveryMember", Filled(),
            R"({"device_id":"d-1","game_center_id":"gc-2","play_games_id":"pg-3","standalone_id":"host_PC",)"
            R"("user_guid":"guid-4","user_name":"Ann \"A\"","locale":"ru","client_version":"1.4.0"})"},
        // An empty name is a value, not an absence.
        TicketCase{"EmptyNameKept", EmptyName(),
                   R"({"device_id":null,"standalone_id":"host_PC","user_guid":null,"user_name":"",)"
                   R"("locale":null,"client_version":null})"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
