// kestrom-client: boots the engine on the steady clock, registers the scenes, loads scene 0
// and runs frames until the application is asked to quit. See ClientApp.

#include <iostream>
#include <string>
#include <vector>

#include "app/ClientApp.h"
#include "engine/core/Engine.h"
#include "engine/core/SteadyClock.h"

int main(int argc, char** argv) {
    ClientOptions options;
    if (auto status = ClientApp::ReadCommandLine(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                                                 std::cerr, options))
        return *status;
    engine::SteadyClock clock;
    engine::Engine engine(clock);
    ClientApp app(std::move(options));
    if (!app.Boot(std::cerr)) return ClientApp::EXIT_START_FAILED;
    engine.RunUntilQuit(ClientApp::FRAMES_PER_SECOND);
    return ClientApp::ExitStatus();
}
