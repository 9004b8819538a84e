/*
 * Waits twice, in an order that matters: first for a marker call's answer, then for the worker
 * pool to go idle, since messages that came before the answer may still be in conversion.
 */
#include "support/RoundTrip.h"

#include <exception>
#include <memory>

#include "net/MainServerService.h"
#include "net/ParseWorkerPool.h"

namespace test_support {

bool RoundTrip(engine::testing::TestHost& host, const std::string& procedure) {
    const auto& settings = MainServerService::Instance().Settings();
    if (!settings) {
        ADD_FAILURE() << "RoundTrip: the main-server service was never started";
        return false;
    }
    bool answered = false;
    bool failed = false;
    // An error also ends the wait, so a failed call returns false at once instead of using up the
    // limit.
    auto marker = MainServerService::Instance()
                      .Call(settings->FullPrefix() + "." + procedure, {}, {})
                      .Subscribe([](const boost::json::array&) {}, [&](std::exception_ptr) { failed = true; },
                                 [&] { answered = true; });
    const bool roundTrip = host.WaitFor([&] { return answered || failed; }, {10.0});
    // The callbacks hold references to locals, so the subscription must end before any return
    // below.
    marker.Dispose();
    if (!roundTrip || failed) return false;
    // Posted to a flag of its own: the wait may give up before it runs.
    auto idle = std::make_shared<bool>(false);
    ParseWorkerPool::Instance().WhenIdle([idle] { *idle = true; });
    return host.WaitFor([&] { return *idle; }, {10.0});
}

}  // namespace test_support
