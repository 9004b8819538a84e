#include <gtest/gtest.h>

#include <functional>

#include "net/services/ServiceTestSupport.h"
#include "support/ScriptedTransport.h"

namespace {

using namespace services_test;
using test_support::ScriptedTransport;
using test_support::ScriptedTransports;

// The main service over scripted transports: no socket, every event raised by the test.
class SessionServiceScriptedTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        Service().SetTransportFactory(links.Factory());
    }

    // Started and welcomed on a new transport.
    void Ready() {
        auto started = Record(Service().Start(settings));
        ASSERT_EQ(links.Last().ConnectCalls, 1);
        links.Last().Welcome();
        ASSERT_TRUE(started->completed) << Message(started->error);
    }

    ScriptedTransports links;
};

TEST_F(SessionServiceScriptedTest, AStartStreamConnectsWhenSubscribedAndOnlyOnce) {
    auto stream = Service().Start(settings);
    ASSERT_EQ(links.Made().size(), 1u);
    RunFrames(3);
    EXPECT_EQ(links.Last().ConnectCalls, 0);
    EXPECT_EQ(Service().Status(), ServiceStatus::Connecting);
    auto first = Record(stream);
    auto again = Record(stream);
    auto joined = Record(Service().Start(settings));
    EXPECT_EQ(links.Last().ConnectCalls, 1);
    EXPECT_EQ(links.Made().size(), 1u);
    links.Last().Welcome();
    EXPECT_TRUE(first->completed && again->completed && joined->completed);
}

struct EndCase {
    const char* name;
    std::function<void(ScriptedTransport&)> end;
    std::string pendingError;
};

class SessionServiceRestartTest : public SessionServiceScriptedTest,
                                  public ::testing::WithParamInterface<EndCase> {};

// A caller whose request fails with the end of the session starts the service again from
// its failure handler: the new attempt answers to its own session only.
TEST_P(SessionServiceRestartTest, AStartFromAFailingRequestWaitsForItsOwnSession) {
    const auto& test = GetParam();
    Ready();
    std::shared_ptr<Recorded<rx::Unit>> restarted;
    std::string failure;
    auto call = Service().Call("com.kestrom.pending", {}, {}).Subscribe(
        [](const boost::json::array&) {},
        [&](std::exception_ptr error) {
            failure = Message(error);
            restarted = Record(Service().Start(settings));
        });
    ASSERT_EQ(links.Made().size(), 1u);

    test.end(links.Last());
    EXPECT_EQ(failure, test.pendingError);
    ASSERT_TRUE(restarted);
    ASSERT_EQ(links.Made().size(), 2u);
    EXPECT_FALSE(restarted->Ended()) << Message(restarted->error);
    EXPECT_EQ(Service().Status(), ServiceStatus::Connecting);
    EXPECT_EQ(links.Last().ConnectCalls, 1);

    links.Last().Welcome();
    EXPECT_TRUE(restarted->completed) << Message(restarted->error);
    EXPECT_EQ(Service().Status(), ServiceStatus::Ready);
    call.Dispose();
}

INSTANTIATE_TEST_SUITE_P(
    Ends, SessionServiceRestartTest,
    ::testing::Values(EndCase{"Close", [](ScriptedTransport& t) { t.Close("wamp.close.system_shutdown"); },
                              "Close session: wamp.close.system_shutdown"},
                      EndCase{"Error", [](ScriptedTransport& t) { t.Fail("Connection lost"); },
                              "Close session: Connection lost"}),
    [](const auto& info) { return std::string(info.param.name); });

// The rule for errors: the first error of the current session ends it. The service
// stops, pending requests fail with "Close session: " and the error's text, the
// connection closes with that text as its reason (so code 1002), and the error reaches
// OnErrorAsObservable. What the ended session reports later reaches nobody.
TEST_F(SessionServiceScriptedTest, TheFirstErrorOfASessionEndsItAndIsTheOnlyOneReported) {
    Ready();
    std::vector<std::string> errors, closes;
    auto e = Service().OnErrorAsObservable().Subscribe(
        [&](const std::exception_ptr& error) { errors.push_back(Message(error)); });
    auto c = Service().OnCloseAsObservable().Subscribe([&](const std::string& reason) { closes.push_back(reason); });
    auto call = Record(Service().Call("com.kestrom.pending", {}, {}));
    ScriptedTransport& link = links.Last();

    link.Fail("first");
    link.Fail("second");
    link.Close("closed");
    EXPECT_EQ(errors, std::vector<std::string>{"first"});
    EXPECT_TRUE(closes.empty());
    EXPECT_EQ(Message(call->error), "Close session: first");
    EXPECT_EQ(link.Disconnects, std::vector<std::string>{"first"});
    EXPECT_TRUE(link.Disposed);
    EXPECT_EQ(Service().Status(), ServiceStatus::Stopped);
}

}  // namespace
