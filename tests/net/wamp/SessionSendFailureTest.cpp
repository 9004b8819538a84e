#include <stdexcept>

#include "SessionFixture.h"

namespace wamp_test {
namespace {

// An in-process transport whose sends fail on demand. Over a real socket a send cannot be
// made to fail while the connection still reads as open, which is what a lost write is.
class ScriptedTransport : public Wamp::ITransport {
public:
    const std::string& Url() const override { return _url; }
    std::string Protocols() const override { return "wamp.2.json"; }
    bool IsReady() const override { return ready; }
    void ConnectAsync() override {}
    void Disconnect(const std::string&) override { ready = false; }

    rx::Event<>& OnOpen() override { return open; }
    rx::Event<const std::string&>& OnClose() override { return close; }
    rx::Event<std::exception_ptr>& OnError() override { return error; }
    rx::Event<const std::string&>& OnMessage() override { return message; }
    rx::Event<>& OnPing() override { return ping; }

    rx::Observable<rx::Unit> SendAsync(const std::string& data) override { return SendAsync(data, data); }
    rx::Observable<rx::Unit> SendAsync(const std::string& data, const std::optional<std::string>&) override {
        sent.push_back(data);
        if (failing)
            return rx::Observable<rx::Unit>::Throw(
                std::make_exception_ptr(std::runtime_error("Async send exception")));
        return rx::Observable<rx::Unit>::Return(rx::Unit{});
    }
    void Dispose() override {}

    bool ready = true;
    bool failing = false;
    std::vector<std::string> sent;
    rx::Event<> open;
    rx::Event<const std::string&> close;
    rx::Event<std::exception_ptr> error;
    rx::Event<const std::string&> message;
    rx::Event<> ping;

private:
    std::string _url = "ws://in-process/ws";
};

class SessionSendFailureTest : public engine::testing::EngineTest {
protected:
    void TearDown() override {
        session.reset();
        EngineTest::TearDown();
    }

    std::shared_ptr<ScriptedTransport> transport;
    std::unique_ptr<Wamp::Session> session;
};

TEST_F(SessionSendFailureTest, AFailedSendIsReportedToWhoeverSentIt) {
    struct Case {
        const char* name;
        std::vector<std::string> answered;  // what the server said while sends still worked
        std::string failing;                // what the server says once they fail ("" = the open)
        bool call;                          // a CALL is what fails
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {"HELLO", {}, "", false, {"error:Error:Async send exception"}},
        {"AUTHENTICATE", {}, R"([4,"ticket",{}])", false, {"error:Error:Async send exception"}},
        // Neither the goodbye nor a close follows a reply that never went out.
        {"GOODBYE reply",
         {R"([2,1,{}])"},
         R"([6,{},"wamp.close.normal"])",
         false,
         {"ready", "error:Error:Async send exception"}},
        // The call alone fails; the session is not told.
        {"CALL", {R"([2,1,{}])"}, "", true, {"ready"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        transport = std::make_shared<ScriptedTransport>();
        session = std::make_unique<Wamp::Session>("42", "ticket-secret", transport, "dev", 10.0);
        SessionEvents events;
        events.Attach(*session);
        session->ConnectAsync();
        if (!test.failing.empty() || test.call || !test.answered.empty()) transport->open.Raise();
        for (const auto& text : test.answered) transport->message.Raise(text);
        RunFrames(2);
        transport->failing = true;
        Outcome<json::array> call;
        if (test.call) {
            call.Track(session->Call("com.kestrom.p", std::nullopt, std::nullopt, false));
        } else if (test.failing.empty()) {
            transport->open.Raise();
        } else {
            transport->message.Raise(test.failing);
        }
        RunFrames(2);
        EXPECT_EQ(events.lines, test.events);
        if (test.call) {
            EXPECT_EQ(call.error, "Error:Async send exception");
            EXPECT_EQ(session->PendingRequestCount(), 0u);
        }
    }
}

}  // namespace
}  // namespace wamp_test
