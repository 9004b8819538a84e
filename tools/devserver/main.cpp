// kestrom-devserver: the local stand-in game server, for trying the client by hand and for
// scripts/demo. Serves until it is interrupted.

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "devserver/DevServer.h"

namespace {

// Written by hand, not derived from Switches::Flag, so a new switch needs its line here too. Goes
// to standard output for --help and to standard error after a bad option.
constexpr const char* Usage = R"(Usage: kestrom-devserver [options]
  --port N              port on 127.0.0.1 (default 0: any free port)
  --data DIR            fixture folder (default: the source tree's tools/devserver/data)
  --maintenance         the client-version document says maintenance
  --outdated            no client version is supported
  --refuse-ticket       every login ticket is refused (ABORT)
  --battle              the player has a battle in progress
  --refuse-battle       joining a battle is refused with a message for the player
  --hold-arena-queue    the random arena queue finds no opponent until the player leaves it
  --refuse-skill        the scripted battle refuses the player's first skill use
  --restart-atom-first  the BattleRestart atom goes out before the answer to "battle.restart"
  --surrender           the scripted battle's opponent surrenders after the player's first turn
  --refuse-unsubscribe  the first unsubscribe from a battle's topic is refused
  --silent              calls are never answered
  --barrack-unlocked    the client data says the barrack tutorial has run (the barrack is open)
  --guild-member        the player is a member of the fixture guild, with its chat, on whose
                        topic a guild message follows the client's subscription
  --guild-master        as --guild-member, with the player as the guild's master; its role
                        calls change the guild, which the player's topic then announces
  --refuse-guild-role   the guild's role calls and join answers are refused with a message
                        for the player
  --short-batch         every batch answer lacks its last entry
  --refuse-purchase     buying in the shop is refused with a message for the player
  --refuse-profile-info
                        "profile.set_profile_info" is refused with a message for the player
  --refuse-upgrade      upgrading a town building is refused with a message for the player
  --refuse-midas        a spin of the gold-exchange wheel is refused with a message for the player
  --refuse-guild-join   joining a guild is refused with a message for the player
  --refuse-guild-create creating a guild is refused with a message for the player
  --refuse-guild-boss   starting a guild boss battle is refused with a message for the player
  --debug-profile       the profile is a debug one ("profile.is_debug" answers true)
  --unanswered NAME     calls of the procedure NAME (as "profile.get_client_data"), and
                        batches holding one, are never answered
  --drop-after-calls N  drop the connection once N calls arrived (0: after the WELCOME)
  --help                this text
Prints "kestrom-devserver listening on 127.0.0.1:<port>" once it accepts connections, then
a line per call it answers, in order: "answered <procedure>", with " in batch" for a
command of a batch (after the batch's own line) and " with <error>" for an error answer.
)";

// A signal handler may write to this type without risking a torn value, and volatile makes the
// waiting loop read it afresh.
volatile std::sig_atomic_t stopRequested = 0;

// Does nothing but set the flag, because very little else is allowed inside a signal handler; the
// shutdown itself happens in main.
void OnSignal(int) { stopRequested = 1; }

// Accepts a whole, non-negative decimal number that fits an int. The target can be overwritten
// even when the result is false: "80x" stores 80 and then fails, since only two of three
// characters were used.
bool ParseNumber(std::string_view text, int& number) {
    try {
        std::size_t used = 0;
        number = std::stoi(std::string(text), &used);
        return used == text.size() && number >= 0;
    } catch (const std::exception&) {
        // std::stoi throws both for text without a number and for one out of range; either way the
        // option is reported as incomplete.
        return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    int port = 0;
    // The build supplies the default folder as a macro; --data replaces it.
    std::string data = KESTROM_DEVSERVER_DATA;
    devserver::Switches switches;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        // Ends the program at once, so options after it are not looked at.
        if (arg == "--help") {
            std::cout << Usage;
            return 0;
        } else if (arg == "--port" && hasValue && ParseNumber(argv[i + 1], port) && port <= 65535) {
            // The value is skipped only after it has been accepted. With "--port 70000" the range
            // check fails, no later branch matches, and the option is reported as an error.
            ++i;
        } else if (arg == "--data" && hasValue) {
            data = argv[++i];
        } else if (bool* flag = arg.starts_with("--") ? switches.Flag(arg.substr(2)) : nullptr) {
            *flag = true;
        } else if (arg == "--unanswered" && hasValue && *argv[i + 1] != '\0') {
            // An empty name does not reach this branch and counts as an incomplete option.
            switches.Unanswered = argv[++i];
        } else if (int calls = 0;
                   arg == "--drop-after-calls" && hasValue && ParseNumber(argv[i + 1], calls)) {
            // Zero is stored as a real limit, distinct from the unset optional that means no
            // limit.
            switches.DropAfterCalls = calls;
            ++i;
        } else {
            std::cerr << "kestrom-devserver: unknown or incomplete option " << arg << "\n" << Usage;
            // Bad usage exits with 2, while a failure to load or start exits with 1, so scripts
            // can tell them apart.
            return 2;
        }
    }
    // Blocked before the server's thread starts (it inherits the mask) and until
    // sigsuspend, so the main thread takes the signal and none is lost between the check
    // and the wait.
    sigset_t stopSignals, previous;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigprocmask(SIG_BLOCK, &stopSignals, &previous);
    try {
        // Loading the fixtures happens inside the try block, so its exceptions end in the message
        // below. The cast loses nothing, as parsing has limited the port to 65535.
        devserver::DevServer server(devserver::Fixtures::Load(data), static_cast<std::uint16_t>(port));
        // Set before the listening line is printed, so a client that waits for that line meets the
        // chosen behaviour.
        server.SetSwitches(switches);
        // std::endl flushes each line, which lets a program reading through a pipe follow the
        // calls as they are answered.
        server.OnAnswered(
            [](const devserver::AnsweredCall& answer) { std::cout << answer.Line() << std::endl; });
        // A signal that arrived during loading is still pending because it is blocked. Installing
        // the handlers before the wait means it sets the flag instead of killing the process.
        std::signal(SIGINT, OnSignal);
        std::signal(SIGTERM, OnSignal);
        // Asks the server for its port because the requested one may be 0, which stands for any
        // free port.
        std::cout << "kestrom-devserver listening on 127.0.0.1:" << server.Port() << std::endl;
        while (!stopRequested) sigsuspend(&previous);
    } catch (const std::exception& error) {
        std::cerr << "kestrom-devserver: " << error.what() << "\n";
        return 1;
    }
    // Reached after a stop signal; the server has already been destroyed on leaving the try block.
    return 0;
}
