/*
 * Checks how a server is offered, remembered and put to use. The list becomes option texts, the
 * stored choice selects one of them by name, and the chosen entry is then written into the
 * connection settings. Storage goes through the device preferences, which the test keeps in a
 * temporary directory.
 */
#include "net/ServerPicker.h"

#include <gtest/gtest.h>

#include "net/services/TempPreferences.h"

namespace {

ServerInformation Server(std::optional<std::string> version, std::string name, std::string url) {
    ServerInformation s;
    s.Version = std::move(version);
    s.Name = std::move(name);
    s.ServerUrl = std::move(url);
    return s;
}

TEST(ServerPickerTest, OptionsNameEachServerWithItsVersionInListOrder) {
    const std::vector<ServerInformation> servers = {Server("v000002", "Europe", "wss://eu"),
                                                    Server(std::nullopt, "Asia", "wss://as"),
                                                    Server("v1", "", "wss://blank")};
    // Every entry gets a text, even with parts missing: no version leaves empty parentheses, and
    // an empty name leaves just the leading space.
    EXPECT_EQ(ServerPicker::OptionTexts(servers),
              (std::vector<std::string>{"Europe (v000002)", "Asia ()", " (v1)"}));
    EXPECT_TRUE(ServerPicker::OptionTexts({}).empty());
}

// An index of nullopt means that no entry is preselected.
struct PreselectCase {
    const char* name;
    std::string lastName;
    std::optional<std::size_t> index;
};

TEST(ServerPickerTest, PreselectsTheFirstServerWithTheRememberedName) {
    const std::vector<ServerInformation> servers = {Server("v1", "Europe", "wss://eu-1"),
                                                    Server("v2", "Asia", "wss://as"),
                                                    Server("v3", "Europe", "wss://eu-2")};
    const PreselectCase table[] = {
        {"first of two with that name", "Europe", 0},          {"a later entry", "Asia", 1},
        {"a name no longer offered", "America", std::nullopt}, {"nothing remembered", "", std::nullopt},
        {"names compare exactly", "europe", std::nullopt},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        // The remembered version and URL are "other", which no entry has, so only the name can
        // produce a match.
        EXPECT_EQ(ServerPicker::PreselectedIndex(servers, Server("other", row.lastName, "other")), row.index);
    }
}

TEST(ServerPickerTest, TheChoiceIsRememberedAcrossRuns) {
    services_test::TempPreferences prefs;
    // With nothing stored yet, loading gives a default record and not an error.
    EXPECT_EQ(ServerPicker::LoadLastServer(), ServerInformation{});

    ServerPicker::StoreLastServer(Server(std::nullopt, "Asia", "wss://as"));
    // Stored as the record's JSON object, as any device value is.
    EXPECT_EQ(prefs.Reload().GetString(ServerPicker::LAST_SERVER_KEY),
              R"({"qox_version":null,"name":"Asia","server_url":"wss://as"})");

    platform::DevicePreferences::SetDirectory(prefs.Directory());
    EXPECT_EQ(ServerPicker::LoadLastServer(), Server(std::nullopt, "Asia", "wss://as"));

    // Three ways to be unreadable: text that is not JSON, JSON that is not an object, and an
    // object whose name is a number. Each one loads as the default record.
    const char* unreadable[] = {"not json", "[1]", R"({"name":5})"};
    for (const char* text : unreadable) {
        SCOPED_TRACE(text);
        platform::DevicePreferences::Instance().SetString(ServerPicker::LAST_SERVER_KEY, text);
        EXPECT_EQ(ServerPicker::LoadLastServer(), ServerInformation{});
    }
}

TEST(ServerPickerTest, AChoicePointsTheSettingsAtTheServer) {
    ServerSettings settings;
    ServerPicker::Apply(Server("v000009", "Europe", "wss://eu"), settings);
    EXPECT_EQ(settings.ServerUrl, "wss://eu");
    EXPECT_EQ(settings.FullPrefix(), "qox.v000009");

    // An entry without a version keeps the one in force rather than breaking every URI.
    ServerPicker::Apply(Server(std::nullopt, "Asia", "wss://as"), settings);
    // The URL moves to the second server while the version stays at v000009 from the first call.
    // Realm still has its default, as neither call touches it.
    EXPECT_EQ(settings.ServerUrl, "wss://as");
    EXPECT_EQ(settings.Version, "v000009");
    EXPECT_EQ(settings.Realm, "dev");
}

}  // namespace
