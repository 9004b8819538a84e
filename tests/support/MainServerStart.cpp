/*
 * Subscribes to the start with empty handlers, so success or failure is judged only by whether
 * IsReady turns true during the wait.
 */
#include "support/MainServerStart.h"

#include <exception>

#include "net/MainServerService.h"
#include "net/ServerSettings.h"

namespace test_support {

bool StartMainServer(engine::testing::TestHost& host, const std::string& url) {
    ServerSettings settings;
    settings.ServerUrl = url;
    MainServerService::Instance().Start(settings).Subscribe([](rx::Unit) {}, [](std::exception_ptr) {});
    return host.WaitFor([] { return MainServerService::Instance().IsReady(); }, {10.0});
}

}  // namespace test_support
