/*
 * Runs a WebSocketTransport against a fake peer and checks its events, close codes, connection
 * timer, sends and disposal. TransportEvents turns what the transport raises into lines, so a test
 * can compare a whole history at once. The fixture's WaitFor runs the engine until something has
 * happened on this side, RunFor advances the virtual clock for the timers, and the peer's own
 * WaitFor waits for what has reached the other end. Tests that need a peer of their own build a
 * separate server and link.
 */
#include "net/wamp/WebSocketTransport.h"

#include <gtest/gtest.h>

#include <numeric>
#include <thread>

#include "net/wamp/ConnectionTimeoutException.h"
#include "rx/ObjectDisposedException.h"
#include "support/FakeWampPeer.h"
#include "support/TestHost.h"

using engine::testing::RealSeconds;
using engine::testing::VirtualSeconds;
using test_support::FakeWampPeer;
using Wamp::WebSocketTransport;
using Action = FakeWampPeer::Action;
using Frame = FakeWampPeer::Frame;

namespace {

// Rethrowing is the way to read an exception_ptr. The pointer must not be null, and an exception
// not derived from std::exception passes through to the caller.
std::string Message(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    }
}

// The transport's events as lines, each checked to arrive on the main thread.
class TransportEvents {
public:
    // Has to be created on the main thread, whose id is taken here for the later checks. The
    // handlers hold this object's address, so it must stay where it is while they are attached.
    explicit TransportEvents(WebSocketTransport& transport) : _main(std::this_thread::get_id()) {
        _handles.push_back(transport.OnOpen().Add([this] { Add("open"); }));
        _handles.push_back(transport.OnPing().Add([this] { Add("ping"); }));
        _handles.push_back(
            transport.OnMessage().Add([this](const std::string& text) { Add("message:" + text); }));
        _handles.push_back(
            transport.OnClose().Add([this](const std::string& reason) { Add("close:" + reason); }));
        _handles.push_back(transport.OnError().Add([this](std::exception_ptr error) {
            errors.push_back(error);
            Add("error:" + Message(error));
        }));
    }
    // The handles may be disposed after the transport is gone: the fixture's TearDown destroys the
    // transport first, and one test resets its link while the recorder still lives.
    ~TransportEvents() {
        for (auto& handle : _handles) handle.Dispose();
    }

    // Matches the whole line, not a part of it.
    bool Has(const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    std::vector<std::string> lines;
    // The exceptions themselves, kept beside their lines so that a test can check the type as well
    // as the text.
    std::vector<std::exception_ptr> errors;
    bool offMainThread = false;

private:
    void Add(std::string line) {
        // Once set, the flag stays set, so a single check at the end of a test covers the events
        // before it.
        if (std::this_thread::get_id() != _main) offMainThread = true;
        lines.push_back(std::move(line));
    }

    std::thread::id _main;
    std::vector<rx::Disposable> _handles;
};

// Owns one peer with one transport connected to it by Open(), for tests that don't need a special
// server.
class WebSocketTransportTest : public engine::testing::EngineTest {
protected:
    // The transport's timers live on the engine: it goes first.
    void TearDown() override {
        transport.reset();
        EngineTest::TearDown();
    }
    void Open() {
        transport->ConnectAsync();
        ASSERT_TRUE(WaitFor([&] { return events.Has("open"); }));
    }
    std::vector<Frame> PeerCloses() const {
        std::vector<Frame> closes;
        for (const auto& frame : peer.Frames())
            if (frame.What == Frame::Kind::Close) closes.push_back(frame);
        return closes;
    }

    // The order of these three members matters: the transport is built from the peer's address and
    // the recorder from the transport, and members are initialized in the order they are declared.
    FakeWampPeer peer;
    std::unique_ptr<WebSocketTransport> transport =
        std::make_unique<WebSocketTransport>(peer.Url(), "wamp.2.json");
    TransportEvents events{*transport};
};

}  // namespace

TEST_F(WebSocketTransportTest, RaisesEveryEventOnTheMainThreadInArrivalOrder) {
    EXPECT_FALSE(transport->IsReady());
    // The sub-protocol is known only after the handshake, in which the server picks it.
    EXPECT_EQ(transport->Protocols(), "");
    Open();
    EXPECT_TRUE(transport->IsReady());
    EXPECT_EQ(transport->Protocols(), "wamp.2.json");
    EXPECT_EQ(transport->Url(), peer.Url());
    EXPECT_TRUE(HasLog("[C] " + peer.Url()));

    peer.Do({Action::Send("one"), Action::Ping("p"), Action::Send("two"),
             Action::CloseWith(4000, "server done")});
    // The close is the last of the four actions, so once it is reported the lines before it are
    // complete and can be compared in full.
    ASSERT_TRUE(WaitFor([&] { return events.Has("close:server done"); }));
    const std::vector<std::string> expected = {"open", "message:one", "ping", "message:two",
                                               "close:server done"};
    EXPECT_EQ(events.lines, expected);  // the ping raised OnPing alone, not OnMessage
    EXPECT_FALSE(events.offMainThread);
    EXPECT_FALSE(transport->IsReady());
}

// A reason turns the normal closure 1000 into 1002 and travels in the close frame. With no reason
// given, the close event names the code instead.
TEST_F(WebSocketTransportTest, DisconnectClosesWith1000WithoutAReasonAnd1002WithOne) {
    struct Case {
        std::string reason;
        std::uint16_t code;
        // Disposed and destroyed right after Disconnect, as a stopping service does.
        bool disposeAtOnce;
        std::string reported;  // the close reason raised
    };
    // The third case expects no event, because the transport is disposed before the peer's answer
    // could be raised; its last field is not used.
    for (const Case& test : {Case{"", 1000, false, "Connection closed with code 1000"},
                             Case{"wamp.close.normal", 1002, false, "wamp.close.normal"},
                             Case{"wamp.close.normal", 1002, true, ""}}) {
        SCOPED_TRACE(test.reason + (test.disposeAtOnce ? " disposed at once" : ""));
        // A new server for each case, so that its record holds just this connection's frames.
        FakeWampPeer server;
        auto link = std::make_unique<WebSocketTransport>(server.Url(), "wamp.2.json");
        TransportEvents seen(*link);
        link->ConnectAsync();
        ASSERT_TRUE(WaitFor([&] { return seen.Has("open"); }));
        link->Disconnect(test.reason);
        const auto isClose = [](const Frame& f) { return f.What == Frame::Kind::Close; };
        if (test.disposeAtOnce) {
            // Dispose alone closes with 1000, so finding 1002 at the server shows that the close
            // asked for by Disconnect still went out with its reason.
            link->Dispose();
            link.reset();
            // With the link gone there is no event to wait for, so the test watches the server's
            // record.
            ASSERT_TRUE(server.WaitFor([&] {
                const auto frames = server.Frames();
                return std::any_of(frames.begin(), frames.end(), isClose);
            }));
        } else {
            // The peer has the close on record before it answers it.
            ASSERT_TRUE(WaitFor([&] { return seen.Has("close:" + test.reported); }));
        }
        const auto frames = server.Frames();
        const auto close = std::find_if(frames.begin(), frames.end(), isClose);
        ASSERT_NE(close, frames.end());
        EXPECT_EQ(close->Code, test.code);
        EXPECT_EQ(close->Text, test.reason);
    }
}

// A close reason is never empty: a close frame without one is told by its code.
TEST_F(WebSocketTransportTest, APeersCloseWithoutAReasonIsToldByItsCode) {
    struct Case {
        std::uint16_t code;
        std::string reason;
        std::string reported;
    };
    // The code 0 stands for a close frame that carries no code at all, which WebSocket allows.
    for (const Case& test : {Case{4000, "server done", "server done"},
                             Case{1000, "", "Connection closed with code 1000"},
                             Case{1001, "", "Connection closed with code 1001"},
                             Case{0, "", "Connection closed without a code"}}) {
        SCOPED_TRACE(test.code);
        FakeWampPeer server;
        WebSocketTransport link(server.Url(), "wamp.2.json");
        TransportEvents seen(link);
        link.ConnectAsync();
        ASSERT_TRUE(WaitFor([&] { return seen.Has("open"); }));
        server.Do({Action::CloseWith(test.code, test.reason)});
        // Two lines are the open and the close.
        ASSERT_TRUE(WaitFor([&] { return seen.lines.size() == 2; }));
        EXPECT_EQ(seen.lines.back(), "close:" + test.reported);
    }
}

TEST_F(WebSocketTransportTest, DisconnectOnADeadConnectionSendsNothing) {
    Open();
    // Cuts the connection without a close frame, so the transport has to notice the loss by
    // itself.
    peer.Do({Action::DropConnection()});
    ASSERT_TRUE(WaitFor([&] { return !transport->IsReady() && events.lines.size() == 2; }));
    // rfind from position 0 tests the beginning of the line; what follows the prefix is left open.
    EXPECT_EQ(events.lines.back().rfind("close:Connection lost", 0), 0u);
    transport->Disconnect("too late");
    // Gives a close frame or a second close event the time to appear before both are ruled out.
    RunFrames(3);
    EXPECT_TRUE(PeerCloses().empty());
    EXPECT_EQ(events.lines.size(), 2u);
}

TEST_F(WebSocketTransportTest, ReportsAConnectionNotOpenIn15SecondsAndStillOpensLater) {
    // The peer accepts the connection but holds back its answer to the upgrade, so the attempt
    // neither succeeds nor fails.
    peer.HoldHandshake();
    transport->ConnectAsync();
    ASSERT_TRUE(WaitFor([&] { return !peer.Frames().empty(); }));  // the upgrade request is in

    // The timer is due at 15 s: nothing at 14.9 s, one error at 15.1 s.
    RunFor(VirtualSeconds{14.9});
    EXPECT_TRUE(events.errors.empty()) << ::testing::PrintToString(events.lines);
    RunFor(VirtualSeconds{0.2});
    ASSERT_EQ(events.errors.size(), 1u);
    try {
        // Rethrown to check the exact type, which the recorded line does not show.
        std::rethrow_exception(events.errors.front());
    } catch (const Wamp::ConnectionTimeoutException& e) {
        EXPECT_STREQ(e.what(), "The connection is not established within 15 seconds");
    } catch (...) {
        ADD_FAILURE() << "not a ConnectionTimeoutException";
    }
    // The time-out is a report and does not abandon the attempt, which is why the late handshake
    // below can still open the connection.
    EXPECT_FALSE(transport->IsReady());

    peer.ReleaseHandshake();  // the server answers "after 20 s"
    RunFor(VirtualSeconds{5});
    ASSERT_TRUE(WaitFor([&] { return events.Has("open"); }));
    EXPECT_TRUE(transport->IsReady());
    RunFor(VirtualSeconds{30});
    EXPECT_EQ(events.errors.size(), 1u);  // the timer fired once and is done
}

TEST_F(WebSocketTransportTest, EachConnectStartsItsOwnTimerAndOnlyTheOpenCancelsThem) {
    peer.HoldHandshake();
    transport->ConnectAsync();
    ASSERT_TRUE(WaitFor([&] { return !peer.Frames().empty(); }));
    RunFor(VirtualSeconds{5});
    transport->ConnectAsync();  // the attempt runs on; a second timer starts
    RunFor(VirtualSeconds{9.9});
    EXPECT_TRUE(events.errors.empty());
    RunFor(VirtualSeconds{0.2});  // 15 s after the first call
    EXPECT_EQ(events.errors.size(), 1u) << ::testing::PrintToString(events.lines);
    RunFor(VirtualSeconds{4.8});
    EXPECT_EQ(events.errors.size(), 1u);
    RunFor(VirtualSeconds{0.2});  // 15 s after the second
    EXPECT_EQ(events.errors.size(), 2u);

    peer.ReleaseHandshake();
    ASSERT_TRUE(WaitFor([&] { return events.Has("open"); }));
    RunFor(VirtualSeconds{30});
    EXPECT_EQ(events.errors.size(), 2u);
}

TEST_F(WebSocketTransportTest, AnOpenCancelsTheTimerOfEveryConnect) {
    peer.HoldHandshake();
    transport->ConnectAsync();
    ASSERT_TRUE(WaitFor([&] { return !peer.Frames().empty(); }));
    RunFor(VirtualSeconds{5});
    transport->ConnectAsync();
    peer.ReleaseHandshake();
    ASSERT_TRUE(WaitFor([&] { return events.Has("open"); }));
    // Runs far beyond 15 s and 20 s, when the two timers would have gone off.
    RunFor(VirtualSeconds{30});
    EXPECT_TRUE(events.errors.empty()) << ::testing::PrintToString(events.lines);
}

TEST_F(WebSocketTransportTest, AnOpenInTimeCancelsTheConnectionTimer) {
    Open();
    RunFor(VirtualSeconds{20});
    EXPECT_TRUE(events.errors.empty());
}

TEST_F(WebSocketTransportTest, AClientErrorIsAPlainErrorWithTheClientsMessage) {
    // This server speaks another sub-protocol than the one the link asks for, so the handshake
    // fails on the client's side.
    FakeWampPeer wrongProtocol(FakeWampPeer::Options{"wamp.2.msgpack", false});
    WebSocketTransport link(wrongProtocol.Url(), "wamp.2.json");
    TransportEvents seen(link);
    link.ConnectAsync();
    ASSERT_TRUE(WaitFor([&] { return !seen.errors.empty(); }));
    // The error is the first line recorded, so no open was raised before it.
    EXPECT_NE(seen.lines.front().find("did not select the sub-protocol 'wamp.2.json'"), std::string::npos);
    try {
        // The first matching handler wins, so the time-out is caught ahead of the general
        // runtime_error, which is the expected outcome. An exception of another type leaves the
        // block and fails the test.
        std::rethrow_exception(seen.errors.front());
    } catch (const rx::TimeoutException&) {
        ADD_FAILURE() << "a client error is no time-out";
    } catch (const std::runtime_error&) {
    }
}

TEST_F(WebSocketTransportTest, ManyInterleavedSendsCompleteInOrderOffTheMainThread) {
    Open();
    constexpr int count = 300;
    std::mutex mutex;
    std::vector<int> completed;
    // A send that has already completed when it is subscribed answers at once, inside
    // Subscribe; any other main-thread delivery would be a hop the transport must not make.
    std::atomic<int> onMainThread{0};
    std::atomic<bool> subscribing{false};
    const auto main = std::this_thread::get_id();
    for (int i = 0; i < count; ++i) {
        // Set just around Subscribe, to tell an answer given inside it from one delivered to the
        // main thread later.
        subscribing = true;
        transport->SendAsync("m" + std::to_string(i)).Subscribe([&, i](rx::Unit) {
            if (std::this_thread::get_id() == main && !subscribing) ++onMainThread;
            // Completions may arrive on the transport's own thread while the main thread reads the
            // list, so both sides take the lock.
            std::lock_guard lock(mutex);
            completed.push_back(i);
        });
        subscribing = false;
    }
    ASSERT_TRUE(WaitFor([&] {
        std::lock_guard lock(mutex);
        return completed.size() == count;
    }));
    std::vector<int> expected(count);
    std::iota(expected.begin(), expected.end(), 0);
    std::lock_guard lock(mutex);
    EXPECT_EQ(completed, expected);
    EXPECT_EQ(onMainThread.load(), 0);
    // A completed send says nothing about its arrival at the peer, so that is awaited separately.
    ASSERT_TRUE(peer.WaitFor([&] { return peer.Texts().size() == count; }));
    const auto texts = peer.Texts();
    for (int i = 0; i < count; ++i) EXPECT_EQ(texts[i], "m" + std::to_string(i));
}

TEST_F(WebSocketTransportTest, AFailedSendFailsOnlyItsOwnStream) {
    Open();
    std::atomic<int> done{0};
    std::string firstOutcome, secondOutcome;
    std::mutex mutex;
    // Builds a success and a failure handler that write into the given string. Both count up done,
    // so the waits below end either way and a wrong outcome shows in the comparison instead of a
    // hang.
    const auto track = [&](std::string& outcome) {
        return std::make_pair(
            [&](rx::Unit) {
                std::lock_guard lock(mutex);
                outcome = "sent";
                ++done;
            },
            [&](std::exception_ptr error) {
                std::lock_guard lock(mutex);
                outcome = Message(error);
                ++done;
            });
    };
    auto [sentA, failedA] = track(firstOutcome);
    transport->SendAsync("first").Subscribe(sentA, failedA);
    // The first send must be finished before the connection is dropped, or it could fail along
    // with it.
    ASSERT_TRUE(WaitFor([&] { return done.load() == 1; }));
    peer.Do({Action::DropConnection()});
    // Waits for the open and the close to be recorded, so that the second send meets a connection
    // known to be lost.
    ASSERT_TRUE(WaitFor([&] { return !transport->IsReady() && events.lines.size() == 2; }));
    auto [sentB, failedB] = track(secondOutcome);
    transport->SendAsync("second").Subscribe(sentB, failedB);
    ASSERT_TRUE(WaitFor([&] { return done.load() == 2; }));
    std::lock_guard lock(mutex);
    EXPECT_EQ(firstOutcome, "sent");
    EXPECT_EQ(secondOutcome, "Async send exception");
}

// The send without a stream: nothing comes back for a text that went out, a failure comes
// on the main thread as the stream's would, and the log line is the sender's.
TEST_F(WebSocketTransportTest, ASendWithoutAStreamReportsOnlyItsFailure) {
    Open();
    std::vector<std::string> outcomes;
    bool offMainThread = false;
    const auto main = std::this_thread::get_id();
    const auto failed = [&](std::exception_ptr error) {
        if (std::this_thread::get_id() != main) offMainThread = true;
        outcomes.push_back(Message(error));
    };
    // The second argument is what gets logged in place of the text; with nullopt, as for "second"
    // below, the log stays silent.
    transport->Send("first", std::string("[S-log]first"), failed, nullptr);
    // A success calls nothing back, so the text's arrival at the peer is the one sign that it went
    // out.
    ASSERT_TRUE(peer.WaitFor([&] { return peer.Texts().size() == 1; }));
    peer.Do({Action::DropConnection()});
    ASSERT_TRUE(WaitFor([&] { return !transport->IsReady() && events.lines.size() == 2; }));
    transport->Send("second", std::nullopt, failed, nullptr);
    ASSERT_TRUE(WaitFor([&] { return !outcomes.empty(); }));
    // A single entry shows that the first send reported nothing.
    EXPECT_EQ(outcomes, std::vector<std::string>{"Async send exception"});
    EXPECT_FALSE(offMainThread);
    EXPECT_TRUE(HasLog("[S][S-log]first"));
    EXPECT_FALSE(HasLog("second"));
}

TEST_F(WebSocketTransportTest, LogsSentTextsAsTheSenderSays) {
    Open();
    // Nobody subscribes to these streams, yet the texts go out: a send starts with the call
    // itself, unlike a session's Call. With one argument the text is logged as it is, with nullopt
    // not at all, and with a string that string takes its place.
    transport->SendAsync("plain");
    transport->SendAsync("[5,\"secret-ticket\",{}]", std::nullopt);
    transport->SendAsync("[48,1,{},\"link\",[\"key\"],{}]",
                         std::string("[48,1,{},\"link\",\"***\",\"***\"]"));
    ASSERT_TRUE(WaitFor([&] { return peer.Texts().size() == 3; }));
    EXPECT_TRUE(HasLog("[S]plain"));
    EXPECT_TRUE(HasLog("[S][48,1,{},\"link\",\"***\",\"***\"]"));
    // Looks for fragments of the raw texts, so a leak would be found in whatever line it stood.
    EXPECT_FALSE(HasLog("secret-ticket"));
    EXPECT_FALSE(HasLog("key"));
}

TEST_F(WebSocketTransportTest, AfterDisposeNothingIsRaisedAndTheCompletionThreadHasEnded) {
    Open();
    EXPECT_TRUE(transport->IsCompletionThreadRunning());
    transport->Dispose();
    // The thread has already ended when Dispose returns, so no completion can run after it.
    EXPECT_FALSE(transport->IsCompletionThreadRunning());
    // Disposing twice is an error here and not a silent repeat.
    EXPECT_THROW(transport->Dispose(), rx::ObjectDisposedException);
    ASSERT_TRUE(peer.WaitFor([&] { return !PeerCloses().empty(); }));
    EXPECT_EQ(PeerCloses().front().Code, 1000);
    peer.Do({Action::Send("late"), Action::Ping()});
    RunFor(VirtualSeconds{1});
    // Neither the late message and ping nor the transport's own closing is reported; the open from
    // before stays the last line.
    EXPECT_EQ(events.lines, std::vector<std::string>{"open"});
}

TEST_F(WebSocketTransportTest, TheConnectionTimerNeverReachesADisposedTransport) {
    peer.HoldHandshake();
    transport->ConnectAsync();
    transport->Dispose();
    // Destroys the transport while its timer would still be due at 15 s. Had Dispose not cancelled
    // it, the run to 20 s would call into an object that no longer exists.
    transport.reset();
    RunFor(VirtualSeconds{20});
    EXPECT_TRUE(events.errors.empty());
}
