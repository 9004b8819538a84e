/*
 * Checks how JSON settings are laid over a ServerSettings that already holds values, first from
 * text through Apply and then from a file through ApplyFile. A key that is present replaces its
 * field and an absent one leaves it alone, while refused contents must leave the settings as they
 * were. The two entry points report refusals with different exception types. Each case begins with
 * a fresh Custom() object, so a change made by one case can't be mistaken for the result of
 * another.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/ServerSettingsJson.h"
#include "net/ServerSettings.h"

namespace {

namespace fs = std::filesystem;

// None of the accepted inputs below repeats these values, so finding 15 or the built.in address
// afterwards means the field was left alone.
ServerSettings Custom() {
    ServerSettings settings;
    settings.ServerUrl = "ws://built.in/ws";
    settings.Timeout = 15;
    return settings;
}

TEST(ServerSettingsJsonTest, EachKeyOverridesItsSettingAndTheRestStay) {
    ServerSettings settings = Custom();
    ServerSettingsJson::Apply(R"({"server_url": "ws://127.0.0.1:4000/ws", "realm": "r", "protocols": "p",
                                  "prefix": "x", "version": "v2", "timeout": 30,
                                  "client_version_url": "http://127.0.0.1:4000/version",
                                  "client_version_url_debug": "http://127.0.0.1:4000/debug",
                                  "store_page_url": "https://store.example/kestrom"})",
                              settings);
    EXPECT_EQ(settings.ServerUrl, "ws://127.0.0.1:4000/ws");
    EXPECT_EQ(settings.Realm, "r");
    EXPECT_EQ(settings.Protocols, "p");
    EXPECT_EQ(settings.Prefix, "x");
    EXPECT_EQ(settings.Version, "v2");
    EXPECT_EQ(settings.Timeout, 30);
    EXPECT_EQ(settings.CurrentClientVersionUrl, "http://127.0.0.1:4000/version");
    EXPECT_EQ(settings.CurrentClientVersionUrlDebug, "http://127.0.0.1:4000/debug");
    EXPECT_EQ(settings.StorePageUrl, "https://store.example/kestrom");

    ServerSettings partial = Custom();
    ServerSettingsJson::Apply(R"({"realm": "only"})", partial);
    // The expected prefix comes from a second object with the same realm set by hand, so the test
    // doesn't depend on how FullPrefix puts its parts together.
    ServerSettings expected = Custom();
    expected.Realm = "only";
    EXPECT_EQ(partial.FullPrefix(), expected.FullPrefix());
    EXPECT_EQ(partial.ServerUrl, expected.ServerUrl);
    EXPECT_EQ(partial.Realm, "only");
    EXPECT_EQ(partial.Timeout, 15);

    ServerSettings untouched = Custom();
    ServerSettingsJson::Apply("{}", untouched);
    EXPECT_EQ(untouched.ServerUrl, "ws://built.in/ws");
}

TEST(ServerSettingsJsonTest, BadContentsAreRefusedAndChangeNothing) {
    struct Case {
        const char* json;
        std::string message;
    };
    // The first case puts a valid realm before the unknown key, to show that it isn't kept when a
    // later key is refused. For the timeout, true must not pass as 1. 2147483648 is one above the
    // largest signed 32-bit value, and 18446744073709551615 doesn't fit a signed 64-bit integer
    // either, yet both must get the range message and not wrap around.
    const Case cases[] = {
        {R"({"realm": "r", "serverUrl": "ws://x"})", "unknown key \"serverUrl\" (known: server_url,"},
        {R"({"server_url": 5})", "\"server_url\" must be a string"},
        {R"({"realm": null})", "\"realm\" must be a string"},
        {R"({"timeout": "15"})", "\"timeout\" must be a whole number"},
        {R"({"timeout": 1.5})", "\"timeout\" must be a whole number"},
        {R"({"timeout": true})", "\"timeout\" must be a whole number"},
        {R"({"timeout": 0})", "\"timeout\" must be between 1 and 2147483647"},
        {R"({"timeout": -3})", "\"timeout\" must be between 1 and 2147483647"},
        {R"({"timeout": 2147483648})", "\"timeout\" must be between 1 and 2147483647"},
        {R"({"timeout": 18446744073709551615})", "\"timeout\" must be between 1 and 2147483647"},
        {R"(["server_url"])", "the settings must be a JSON object"},
        {R"({"realm": "r")", "not valid JSON"},
        {"", "not valid JSON"},
    };
    // An accepted input is recorded as a non-fatal failure, so the remaining cases still run.
    for (const auto& c : cases) {
        ServerSettings settings = Custom();
        try {
            ServerSettingsJson::Apply(c.json, settings);
            ADD_FAILURE() << c.json << ": accepted";
        } catch (const std::invalid_argument& refused) {
            // Only a fragment is looked for, which lets the list of known keys in the message go
            // on after server_url.
            EXPECT_NE(std::string(refused.what()).find(c.message), std::string::npos)
                << c.json << ": " << refused.what();
        }
        EXPECT_EQ(settings.Realm, Custom().Realm) << c.json << ": a change before the fault stays out";
        EXPECT_EQ(settings.Timeout, 15) << c.json;
    }
}

// Gives each test an empty directory of its own, which TearDown removes together with the files
// written into it.
class ServerSettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart; clearing the directory
        // first covers leftovers from an earlier process with the same id.
        _base = fs::temp_directory_path() / ("kestrom-settings-" + std::to_string(::getpid()));
        fs::remove_all(_base);
        fs::create_directories(_base);
    }
    void TearDown() override { fs::remove_all(_base); }
    fs::path Write(const char* name, const std::string& text) {
        // The temporary stream is destroyed at the end of this statement, so the text is flushed
        // and the file closed before its path is handed out.
        std::ofstream(_base / name) << text;
        return _base / name;
    }
    const fs::path& Base() const { return _base; }

private:
    fs::path _base;
};

TEST_F(ServerSettingsFileTest, AFileOverridesTheSettings) {
    ServerSettings settings = Custom();
    ServerSettingsJson::ApplyFile(Write("s.json", R"({"server_url": "ws://127.0.0.1:1/ws"})"), settings);
    EXPECT_EQ(settings.ServerUrl, "ws://127.0.0.1:1/ws");
}

TEST_F(ServerSettingsFileTest, AFileThatCannotBeReadOrHoldsBadSettingsIsRefusedNamingIt) {
    const fs::path unreadable = Write("locked.json", "{}");
    fs::permissions(unreadable, fs::perms::none);
    // Root can open a file that has no permission bits, so the file is probed here and its case is
    // added only when opening really fails. TearDown can still delete it, since that depends on
    // the directory's permissions.
    const bool rootReadsAnyway = std::ifstream(unreadable).good();
    struct Case {
        fs::path file;
        std::string message;
    };
    std::vector<Case> cases = {
        {Base() / "missing.json", "cannot be read (No such file or directory)"},
        {Base(), "is a directory"},
        {Write("bad.json", R"({"port": 1})"), "unknown key \"port\""},
        {Write("empty.json", ""), "not valid JSON"},
    };
    if (!rootReadsAnyway) cases.push_back({unreadable, "cannot be read (Permission denied)"});
    for (const auto& c : cases) {
        ServerSettings settings = Custom();
        try {
            ServerSettingsJson::ApplyFile(c.file, settings);
            ADD_FAILURE() << c.file << ": accepted";
        } catch (const std::runtime_error& refused) {
            // std::invalid_argument is not a std::runtime_error, so a refusal by Apply that came
            // through unconverted would miss this handler and fail the test.
            const std::string what = refused.what();
            // rfind with position 0 can match only at the start, so this requires the message to
            // begin with the file's path.
            EXPECT_EQ(what.rfind("settings file " + c.file.string() + ": ", 0), 0u) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
        EXPECT_EQ(settings.ServerUrl, "ws://built.in/ws");
    }
}

}  // namespace
