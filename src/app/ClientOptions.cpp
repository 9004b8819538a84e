/*
 * Turns the argument list into a ClientOptions in one pass from left to right, and holds the help
 * text. Parse hands its loop index to ValueOf, which moves it onto the value it takes, so a value
 * is not looked at again as an option. The first bad argument throws, and the options read up to
 * then are lost with it.
 */
#include "app/ClientOptions.h"

#include <stdexcept>
#include <string_view>

#include "app/ServerSettingsJson.h"

namespace {

// The value of the option at `index`. A next argument that is itself an option means the
// value was left out ("--data-dir --help" would otherwise make a directory named "--help").
std::string ValueOf(const std::vector<std::string>& arguments, std::size_t& index) {
    const std::string& option = arguments[index];
    // Only a leading "--" counts as a value left out; a single dash passes, so "--data-dir -x"
    // names the directory "-x".
    if (index + 1 >= arguments.size() || arguments[index + 1].starts_with("--"))
        throw std::invalid_argument("option " + option + " needs a value");
    const std::string& value = arguments[++index];
    if (value.empty()) throw std::invalid_argument("option " + option + " needs a non-empty value");
    return value;
}

}  // namespace

ClientOptions ClientOptions::Parse(const std::vector<std::string>& arguments) {
    ClientOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // The pass goes on after --help, so a bad argument anywhere on the line still throws and
        // the caller sees Help only when the whole line is good.
        if (argument == "--help") {
            options.Help = true;
        } else if (argument == "--settings") {
            options.SettingsFile = ValueOf(arguments, i);
        } else if (argument == "--data-dir") {
            options.DataDir = ValueOf(arguments, i);
        } else if (argument == "--quit-on-scene") {
            options.QuitOnScene = ValueOf(arguments, i);
        } else if (argument.starts_with("-")) {
            throw std::invalid_argument("unknown option " + std::string(argument));
        } else {
            throw std::invalid_argument("unexpected argument " + std::string(argument));
        }
    }
    return options;
}

std::string ClientOptions::Usage() {
    // KeyList() reads the same table that the settings parser looks keys up in, so a key added
    // there shows up here without a change to this text.
    return "Usage: kestrom-client [options]\n"
           "  --settings FILE       a JSON object overriding the built-in server settings\n"
           "  --data-dir DIR        where device preferences, copied bundles and the cached\n"
           "                        world configuration live (default $XDG_DATA_HOME/kestrom,\n"
           "                        else ~/.local/share/kestrom; created readable by you only)\n"
           "  --quit-on-scene NAME  quit with status 0 once the scene NAME is ready (loaded, its\n"
           "                        loading screen hidden); the third reload of the first scene\n"
           "                        in a row before that quits with status 1 and the reason on\n"
           "                        standard error; each scene loaded is named on standard output\n"
           "  --help                this text\n"
           "Settings file keys, each optional:\n"
           "  " + ServerSettingsJson::KeyList() + "\n"
           "  \"timeout\" is a whole number of seconds (1 or more), the others are strings;\n"
           "  any other key or type is refused.\n"
           "Exit status: 0 after a normal quit, 1 when the start-up stops on an error (or, with\n"
           "--quit-on-scene, keeps reloading), 2 for a bad command line.\n";
}
