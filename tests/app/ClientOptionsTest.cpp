/*
 * Checks how command-line arguments become ClientOptions and how the process reacts to them. Two
 * table-driven tests call ClientOptions::Parse directly: one compares the parsed fields, the other
 * the text of the std::invalid_argument it throws. A third goes one level up to
 * ClientApp::ReadCommandLine, which turns the same outcomes into an optional exit status and text
 * on two streams, and the last searches the usage text for fixed phrases. Many rows share one
 * test, so they carry a name or message that identifies a failing one.
 */
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/ClientApp.h"
#include "app/ClientOptions.h"

namespace {

// An optional left empty means the option must stay unset after parsing. `help` defaults to false,
// so only rows that pass --help need to spell it out.
struct ParseCase {
    const char* name;
    std::vector<std::string> arguments;
    std::optional<std::string> settings, dataDir, quitOnScene;
    bool help = false;
};

TEST(ClientOptionsTest, EachOptionTakesItsValue) {
    const ParseCase cases[] = {
        {"nothing", {}, {}, {}, {}},
        {"settings", {"--settings", "s.json"}, "s.json", {}, {}},
        {"data directory", {"--data-dir", "/tmp/k"}, {}, "/tmp/k", {}},
        {"quit on scene, with a space in the name", {"--quit-on-scene", "Test Battles"}, {}, {}, "Test Battles"},
        {"help", {"--help"}, {}, {}, {}, true},
        {"all, in any order",
         {"--quit-on-scene", "Town", "--help", "--data-dir", "d", "--settings", "f"},
         "f",
         "d",
         "Town",
         true},
        {"a repeated option keeps its last value", {"--data-dir", "a", "--data-dir", "b"}, {}, "b", {}},
    };
    for (const auto& c : cases) {
        const ClientOptions options = ClientOptions::Parse(c.arguments);
        // Converted to an optional string so that an unset path compares as nullopt and is never
        // dereferenced.
        EXPECT_EQ(options.SettingsFile ? std::optional(options.SettingsFile->string()) : std::nullopt, c.settings)
            << c.name;
        EXPECT_EQ(options.DataDir ? std::optional(options.DataDir->string()) : std::nullopt, c.dataDir) << c.name;
        EXPECT_EQ(options.QuitOnScene, c.quitOnScene) << c.name;
        EXPECT_EQ(options.Help, c.help) << c.name;
    }
}

TEST(ClientOptionsTest, BadArgumentsAreRefusedNamingTheArgument) {
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    // An option name is not accepted as another option's value: `--data-dir --help` reports a
    // missing value. The `--name=value` form is not split, so the whole text is reported as
    // unknown.
    const Case cases[] = {
        {{"--settings"}, "option --settings needs a value"},
        {{"--data-dir"}, "option --data-dir needs a value"},
        {{"--quit-on-scene"}, "option --quit-on-scene needs a value"},
        {{"--data-dir", "--help"}, "option --data-dir needs a value"},
        {{"--settings", ""}, "option --settings needs a non-empty value"},
        {{"--verbose"}, "unknown option --verbose"},
        {{"--help", "-x"}, "unknown option -x"},
        {{"--settings=s.json"}, "unknown option --settings=s.json"},
        {{"Town"}, "unexpected argument Town"},
    };
    for (const auto& c : cases) {
        // A try block rather than EXPECT_THROW, because the message is compared too. ADD_FAILURE
        // runs only when Parse returns normally.
        try {
            ClientOptions::Parse(c.arguments);
            ADD_FAILURE() << c.message << ": accepted";
        } catch (const std::invalid_argument& refused) {
            EXPECT_EQ(refused.what(), c.message);
        }
    }
}

TEST(ClientOptionsTest, TheCommandLineEndsTheProcessForHelpAndForUsageErrors) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        // nullopt lets the client go on running; 0 follows help and 2 a usage error.
        std::optional<int> status;
        bool usageOnOut, usageOnErr;
        const char* error;
    };
    const Case cases[] = {
        {"runs", {"--quit-on-scene", "Town"}, std::nullopt, false, false, ""},
        {"help", {"--help"}, 0, true, false, ""},
        {"unknown option", {"--bogus"}, 2, false, true, "kestrom-client: unknown option --bogus\n"},
        {"missing value", {"--settings"}, 2, false, true, "kestrom-client: option --settings needs a value\n"},
        {"help does not hide a bad option", {"--help", "--bogus"}, 2, false, true, "unknown option --bogus"},
    };
    for (const auto& c : cases) {
        std::ostringstream out, err;
        ClientOptions options;
        EXPECT_EQ(ClientApp::ReadCommandLine(c.arguments, out, err, options), c.status) << c.name;
        EXPECT_EQ(out.str().find("Usage: kestrom-client") != std::string::npos, c.usageOnOut) << c.name;
        EXPECT_EQ(err.str().find("Usage: kestrom-client") != std::string::npos, c.usageOnErr) << c.name;
        // A substring search, so a row may give the complete line with its prefix and newline or,
        // as the last one does, just the part that matters.
        EXPECT_NE(err.str().find(c.error), std::string::npos) << c.name << ": " << err.str();
    }
}

TEST(ClientOptionsTest, TheHelpNamesEveryOptionAndEverySettingsKey) {
    const std::string usage = ClientOptions::Usage();
    // This list is kept by hand: a new option or settings key is checked only once its phrase is
    // added here.
    for (const char* text : {"--settings FILE", "--data-dir DIR", "--quit-on-scene NAME", "--help", "server_url",
                             "realm", "protocols", "prefix", "version", "timeout", "client_version_url",
                             "client_version_url_debug", "$XDG_DATA_HOME/kestrom", "~/.local/share/kestrom"})
        EXPECT_NE(usage.find(text), std::string::npos) << text;
}

}  // namespace
