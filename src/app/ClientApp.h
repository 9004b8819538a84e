#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ClientOptions.h"

class QuitOnScene;

// The client executable's work between the command line and the frame loop. The engine's
// log goes to standard error through its default sink.
class ClientApp {
public:
    static constexpr double FRAMES_PER_SECOND = 60.0;
    static constexpr int EXIT_START_FAILED = 1;
    static constexpr int EXIT_USAGE = 2;

    // Reads the arguments after the program's name into `options`. Answers the status to
    // end with when the process ends here: 0 after printing the help, EXIT_USAGE after
    // printing what is wrong and the usage; empty when the client is to run.
    static std::optional<int> ReadCommandLine(const std::vector<std::string>& arguments, std::ostream& out,
                                              std::ostream& err, ClientOptions& options);

    // --quit-on-scene's lines go to standard output and standard error.
    explicit ClientApp(ClientOptions options);
    // ... or to these streams, which must outlive the run.
    ClientApp(ClientOptions options, std::ostream& out, std::ostream& err);
    ~ClientApp();
    ClientApp(const ClientApp&) = delete;
    ClientApp& operator=(const ClientApp&) = delete;

    // With an engine current: overrides the "Server" resource from the settings file,
    // makes the data directory the engine's persistent data path and the device
    // preferences' home, registers the scenes and loads scene 0. False, after printing why,
    // when it cannot start; the process then ends with EXIT_START_FAILED.
    bool Boot(std::ostream& err);

    const std::filesystem::path& dataDirectory() const { return _dataDirectory; }

    // The status the process ends with after the frame loop: 0 for a normal quit, the
    // status a scene gave with Application::Quit(status) when it stopped on an error.
    static int ExitStatus();

    // After the frame loop, with the engine still current: the scenes' objects go first, so
    // that nothing of theirs still waits on a server answer when the services then close
    // their sessions (the client's own close at quit is no failure to show).
    static void EndRun();

private:
    void RegisterServerSettings() const;

    ClientOptions _options;
    std::ostream& _out;
    std::ostream& _err;
    std::filesystem::path _dataDirectory;
    std::unique_ptr<QuitOnScene> _quitOnScene;
};
