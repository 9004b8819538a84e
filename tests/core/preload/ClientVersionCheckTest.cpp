/*
 * Follows the version document from JSON text to what the player sees. The first tests call the
 * parser, the decision and the address builder directly; the fixture then runs the whole request
 * against a local HTTP server. A run ends in one of two ways, by handing the parsed document to
 * the callback or by recording a line in the status, and the tests tell the outcomes apart by
 * which of the two happened.
 */
#include "core/preload/ClientVersionCheck.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/FakeHttpServer.h"
#include "support/TestHost.h"

namespace {

using Outcome = ClientVersionCheck::Outcome;
using test_support::FakeHttpServer;

// Stores each call as a prefix plus its text, so comparing one string proves both which display
// was chosen and what it said.
class RecordingStatus : public IPreloadStatus {
public:
    void SetMessage(const std::optional<LocalizedTexts>&) override { lines.push_back("message"); }
    void ShowError(const std::string& message) override { lines.push_back("error:" + message); }
    void ShowErrorNoConnection(const std::string& message) override { lines.push_back("no connection:" + message); }
    void ShowErrorOutdatedVersion(const std::string& message) override { lines.push_back("outdated:" + message); }

    std::vector<std::string> lines;
};

// Lists "1.1" with a server entry and "1.0" without one, so both ways of choosing the address can
// be tested. The unknown member must not make parsing fail.
constexpr const char* Document = R"({
  "maintenance": false,
  "server_maintenance": {"en": "Maintenance", "ru": "Работы"},
  "server_version_update": {"en": "Update please"},
  "preload_step_2": {"en": "World"},
  "version": "3",
  "versions": ["1.0", "1.1"],
  "servers": {"1.1": {"server_url": "wss://eleven.example/ws", "qox_version": "v11"}},
  "unknown_member": [1, 2]
})";

TEST(ServerVersionTest, ReadsTheDocumentAndRefusesWrongTypes) {
    const ServerVersion document = ServerVersion::Parse(Document);
    EXPECT_FALSE(document.Maintenance);
    ASSERT_TRUE(document.MaintenanceMessage);
    EXPECT_EQ(document.MaintenanceMessage->front(), (std::pair<std::string, std::string>{"en", "Maintenance"}));
    EXPECT_EQ(document.Versions, (std::vector<std::string>{"1.0", "1.1"}));
    ASSERT_TRUE(document.Servers);
    EXPECT_EQ(document.Servers->at(0).second.QoxVersion, "v11");
    // The document has no preload_step_1, and a missing text has to come out as an empty optional,
    // not as an error.
    EXPECT_FALSE(document.PreloadStep1);

    // Beyond text that is not a JSON object, every sample has one member of the wrong type, at the
    // top level or nested. Each must throw instead of being read as a missing member.
    for (const char* bad : {"not json", "[1]", R"({"maintenance":"yes"})", R"({"versions":"1.0"})",
                            R"({"versions":[1]})", R"({"server_maintenance":{"en":5}})", R"({"servers":{"1":3}})"}) {
        EXPECT_THROW(ServerVersion::Parse(bad), std::runtime_error) << bad;
    }
}

TEST(ClientVersionCheckDecideTest, DecidesByMaintenanceThenVersionAndTakesTheServerEntry) {
    struct Case {
        const char* name;
        std::string patch;  // members replacing the document's
        std::string client;
        std::string locale;
        Outcome result;
        std::string message;
        std::string serverUrl;
    };
    // Taken from untouched settings, so a case expecting this value proves that Decide left the
    // address alone.
    const std::string defaultUrl = ServerSettings().ServerUrl;
    const std::vector<Case> cases = {
        {"listed", "", "1.0", "en", Outcome::Supported, "", defaultUrl},
        {"listed with a server entry", "", "1.1", "en", Outcome::Supported, "", "wss://eleven.example/ws"},
        {"maintenance wins over a listed version", R"("maintenance":true)", "1.1", "ru", Outcome::Maintenance,
         "Работы", "wss://eleven.example/ws"},
        {"maintenance text falls back to the first", R"("maintenance":true)", "1.0", "de", Outcome::Maintenance,
         "Maintenance", defaultUrl},
        {"not listed", "", "0.9", "ru", Outcome::Outdated, "Update please", defaultUrl},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = Document;
        // The 20 is the length of the searched text, whose spacing must match Document exactly. If
        // it were not found, replace would throw std::out_of_range.
        if (!c.patch.empty()) text.replace(text.find(R"("maintenance": false)"), 20, c.patch);
        // Decide writes the server address into the settings, so each case starts with new ones
        // and cannot inherit the address of the case before.
        ServerSettings settings;
        const auto decision = ClientVersionCheck::Decide(ServerVersion::Parse(text), c.client, c.locale, settings);
        EXPECT_EQ(decision.Result, c.result);
        EXPECT_EQ(decision.Message, c.message);
        EXPECT_EQ(settings.ServerUrl, c.serverUrl);
    }

    ServerSettings settings;
    // The empty document has neither a version list nor an update text, and the next one turns
    // maintenance on without a message. Both must throw instead of giving a decision with nothing
    // to show.
    EXPECT_THROW(ClientVersionCheck::Decide(ServerVersion::Parse("{}"), "1.0", "en", settings), std::runtime_error);
    EXPECT_THROW(ClientVersionCheck::Decide(ServerVersion::Parse(R"({"maintenance":true})"), "1.0", "en", settings),
                 std::runtime_error);
}

TEST(ClientVersionCheckDecideTest, TheCacheBreakerIsAnIntegerSoTheQueryHoldsNoPlusSign) {
    // The lowest int is written as a subtraction because 2147483648 does not fit an int, so
    // negating that literal would give a wider type.
    EXPECT_EQ(ClientVersionCheck::Address("http://h/v.json", -2147483647 - 1), "http://h/v.json?r=-2147483648");
    EXPECT_EQ(ClientVersionCheck::Address("http://h/v.json", 42), "http://h/v.json?r=42");
}

class ClientVersionCheckTest : public engine::testing::EngineTest {
protected:
    std::optional<ServerVersion> Run() {
        std::optional<ServerVersion> supported;
        settings.CurrentClientVersionUrl = server.BaseUrl() + "/version.json";
        handle = ClientVersionCheck::Run(settings, "1.0", status, [&](const ServerVersion& d) { supported = d; });
        // Either ending stops the wait, so status.lines has to be empty before Run is called; a
        // line left from an earlier run would end it at once.
        WaitFor([&] { return supported || !status.lines.empty(); });
        return supported;
    }

    FakeHttpServer server;
    ServerSettings settings;
    RecordingStatus status;
    // Declared last and therefore destroyed first, while the settings and status passed to the
    // check still exist.
    rx::Disposable handle;
};

TEST_F(ClientVersionCheckTest, EachOutcomeOfTheRequestTakesItsRoad) {
    struct Case {
        const char* name;
        int httpStatus;
        std::string body;
        std::optional<std::string> shown;  // none: supported
    };
    const std::vector<Case> cases = {
        {"supported", 200, Document, std::nullopt},
        {"maintenance", 200, R"({"maintenance":true,"server_maintenance":{"en":"Later"}})", "no connection:Later"},
        {"outdated", 200, R"({"versions":["2.0"],"server_version_update":{"en":"Update"}})", "outdated:Update"},
        {"unreadable", 200, "<html>", "error:ServerVersion: not JSON: syntax error"},
        {"HTTP error", 404, "gone", std::string("no connection:") + IPreloadStatus::MAINTENANCE_FILE_NOT_FOUND},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        status.lines.clear();
        server.Answer("/version.json", c.httpStatus, c.body, "application/json");
        const auto supported = Run();
        if (c.shown) {
            EXPECT_FALSE(supported);
            ASSERT_EQ(status.lines.size(), 1u);
            // Only the beginning is compared, so detail that the JSON parser adds after "syntax
            // error" does not matter.
            EXPECT_EQ(status.lines[0].substr(0, c.shown->size()), *c.shown);
        } else {
            EXPECT_TRUE(supported);
            EXPECT_TRUE(status.lines.empty());
        }
    }
    // Covers the requests of all five cases together: each must carry the cache breaker as its
    // query.
    for (const auto& target : server.Targets()) {
        EXPECT_EQ(target.rfind("/version.json?r=", 0), 0u) << target;
        EXPECT_EQ(target.find('+'), std::string::npos) << target;
    }
}

}  // namespace
