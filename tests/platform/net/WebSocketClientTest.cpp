/*
 * Tests the WebSocket client against a fake WAMP peer over plain and TLS connections: opening,
 * ordered sends, pings, close handshakes, lost connections and bursts in both directions. Client
 * events and send completions arrive on the network thread, so the logs here store them under a
 * mutex and let the test thread wait with a bound of ten seconds. The peer keeps its own list of
 * frames, which allows both ends of an exchange to be compared. Where a test depends on what the
 * network thread has not yet done, that thread is blocked on purpose.
 */
#include "platform/net/WebSocketClient.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include <boost/asio/post.hpp>

#include "platform/net/NetworkThread.h"
#include "platform/net/TlsClientContext.h"
#include "support/FakeHttpsCertificate.h"
#include "support/FakeWampPeer.h"

using platform::WebSocketClient;
using test_support::FakeWampPeer;
using Action = FakeWampPeer::Action;
using Frame = FakeWampPeer::Frame;
using namespace std::chrono_literals;

namespace {

// The client's events as lines ("open", "error:<text>", "message:<text>", "ping:<payload>",
// "close:<code>:<reason>"), recorded from the network thread.
class EventLog {
public:
    // Must be built before ConnectAsync is called, or events raised early on the network thread
    // would be missed. Each subscription is kept so that the destructor can end it.
    explicit EventLog(WebSocketClient& client) {
        _subscriptions.push_back(client.OnOpen.Add([this] { Add("open"); }));
        _subscriptions.push_back(client.OnError.Add([this](const std::string& e) { Add("error:" + e); }));
        _subscriptions.push_back(client.OnMessage.Add([this](const platform::WebSocketMessage& m) {
            Add((m.IsPing ? "ping:" : "message:") + std::string(m.Data));
        }));
        _subscriptions.push_back(client.OnClose.Add([this](std::uint16_t code, const std::string& reason) {
            Add("close:" + std::to_string(code) + ":" + reason);
        }));
    }
    // The handlers hold a pointer to this log, so they are unsubscribed before its members go
    // away.
    ~EventLog() {
        for (auto& s : _subscriptions) s.Dispose();
    }

    // Returns a copy, because the network thread may append to the list as soon as the lock is
    // released.
    std::vector<std::string> Lines() const {
        std::lock_guard lock(_mutex);
        return _lines;
    }

    // Waits (bounded, real time) until a line starting with `prefix` was recorded.
    std::string WaitFor(const std::string& prefix) {
        std::unique_lock lock(_mutex);
        std::string found;
        // The condition is checked before sleeping as well, so a line recorded before the call is
        // found at once. The first match in the log is returned, not the newest, and after a
        // time-out the result is an empty string, which callers catch by comparing it.
        _changed.wait_for(lock, 10s, [&] {
            for (const auto& line : _lines)
                if (line.rfind(prefix, 0) == 0) {
                    found = line;
                    return true;
                }
            return false;
        });
        return found;
    }

private:
    void Add(std::string line) {
        {
            std::lock_guard lock(_mutex);
            _lines.push_back(std::move(line));
        }
        // Notified after the lock is released, so the woken thread can take the mutex straight
        // away.
        _changed.notify_all();
    }

    mutable std::mutex _mutex;
    std::condition_variable _changed;
    std::vector<std::string> _lines;
    std::vector<rx::Disposable> _subscriptions;
};

// Every completion of SendAsync, in the order the client reported them.
class SendLog {
public:
    // Makes a completion callback tagged with an index, so that the order of completions can be
    // compared with the order of sends.
    std::function<void(bool)> Track(int index) {
        return [this, index](bool success) {
            // Told under the lock: the log may go as soon as the waiter has seen the count.
            std::lock_guard lock(_mutex);
            _done.emplace_back(index, success);
            _changed.notify_all();
        };
    }
    std::vector<std::pair<int, bool>> WaitForCount(std::size_t count) {
        std::unique_lock lock(_mutex);
        // After ten seconds this gives up and returns what has arrived, so callers check the size
        // before they index into the result.
        _changed.wait_for(lock, 10s, [&] { return _done.size() >= count; });
        return _done;
    }

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    std::vector<std::pair<int, bool>> _done;
};

// Looks at a snapshot of the frames so far; to wait for a frame, it is called inside the peer's
// WaitFor.
bool HasFrame(const FakeWampPeer& peer, Frame::Kind kind) {
    for (const auto& frame : peer.Frames())
        if (frame.What == kind) return true;
    return false;
}

// A peer with a client connecting to it and a log of the client's events. Members are destroyed in
// reverse order, so the log unsubscribes first, then the client reference goes, and the peer lasts
// longest.
struct Connected {
    FakeWampPeer peer;
    std::shared_ptr<WebSocketClient> client;
    std::unique_ptr<EventLog> log;

    explicit Connected(WebSocketClient::Options options = {}, FakeWampPeer::Options peerOptions = {})
        : peer(peerOptions) {
        // A TLS peer shows the test certificate, which a client must be told to trust. A context
        // given by the test is left alone, which lets a test provoke a verification failure.
        if (peerOptions.Tls && !options.Tls)
            options.Tls = test_support::FakeHttpsCertificate::Instance().TrustingClientContext();
        client = WebSocketClient::Create(peer.Url(), "wamp.2.json", options);
        // The log subscribes between creation and connecting, so no event can come before it
        // listens.
        log = std::make_unique<EventLog>(*client);
        client->ConnectAsync();
    }
};

}  // namespace

TEST(WebSocketClient, OpensWithExactlyOneSubProtocolAndExchangesTexts) {
    Connected c;
    ASSERT_EQ(c.log->WaitFor("open"), "open");
    EXPECT_EQ(c.client->ReadyState(), WebSocketClient::State::Open);
    EXPECT_TRUE(c.client->IsAlive());
    EXPECT_EQ(c.client->Protocol(), "wamp.2.json");
    EXPECT_EQ(c.peer.Frames().front().Text, "wamp.2.json");  // the offered list holds one entry

    c.client->SendAsync(R"([1,"realm"])", nullptr);
    ASSERT_TRUE(c.peer.WaitFor([&] { return !c.peer.Texts().empty(); }));
    EXPECT_EQ(c.peer.Texts().front(), R"([1,"realm"])");

    c.peer.Send("[2,1,{}]");
    EXPECT_EQ(c.log->WaitFor("message:"), "message:[2,1,{}]");
}

TEST(WebSocketClient, ReportsPingsAsTheirOwnMessagesOnlyWhenAskedAndAnswersThemAlways) {
    for (bool emit : {true, false}) {
        SCOPED_TRACE(emit);
        WebSocketClient::Options options;
        options.EmitPings = emit;
        Connected c(options);
        ASSERT_EQ(c.log->WaitFor("open"), "open");
        // The ping goes out before the text, so once "after" has arrived the ping has been handled
        // too. That makes the absence of a ping line meaningful without an extra delay.
        c.peer.Do({Action::Ping("hb"), Action::Send("after")});
        ASSERT_EQ(c.log->WaitFor("message:"), "message:after");
        // The pong is expected in both rounds: EmitPings decides only whether the ping is
        // reported, not whether it is answered.
        ASSERT_TRUE(c.peer.WaitFor([&] { return HasFrame(c.peer, Frame::Kind::Pong); }));
        const auto lines = c.log->Lines();
        const std::vector<std::string> expected =
            emit ? std::vector<std::string>{"open", "ping:hb", "message:after"}
                 : std::vector<std::string>{"open", "message:after"};
        EXPECT_EQ(lines, expected);
    }
}

TEST(WebSocketClient, FailsWhenTheServerDoesNotSelectTheRequestedSubProtocol) {
    for (const std::string selected : {"", "wamp.2.msgpack"}) {
        SCOPED_TRACE(selected);
        FakeWampPeer::Options peerOptions;
        peerOptions.SelectedProtocol = selected;
        Connected c({}, peerOptions);
        const auto error = c.log->WaitFor("error:");
        EXPECT_NE(error.find("did not select the sub-protocol 'wamp.2.json'"), std::string::npos) << error;
        EXPECT_EQ(c.client->ReadyState(), WebSocketClient::State::Closed);
        EXPECT_EQ(c.client->Protocol(), "");
        // The client also drops the connection, which the peer sees; a refused sub-protocol does
        // not leave a socket open.
        ASSERT_TRUE(c.peer.WaitFor([&] { return HasFrame(c.peer, Frame::Kind::Disconnected); }));
        // The HTTP upgrade itself succeeded, yet open must not have been raised before the
        // sub-protocol was checked.
        for (const auto& line : c.log->Lines()) EXPECT_NE(line, "open");
    }
}

TEST(WebSocketClient, AConnectThatCannotCompleteIsAnErrorWithAClearMessage) {
    FakeWampPeer plainPeer;
    struct Case {
        std::string url;
        std::string expected;
    };
    // One case for each stage that can fail: the TCP connect, the name lookup and the TLS
    // handshake, the last by speaking TLS to a peer that expects plain text.
    const std::vector<Case> cases = {
        {"ws://127.0.0.1:" + std::to_string(test_support::FakeWampPeer::RefusingPort()) + "/ws",
         "Could not connect to 127.0.0.1:"},
        {"ws://no-such-host.invalid/ws", "Could not resolve host 'no-such-host.invalid'"},
        {"wss://localhost:" + std::to_string(plainPeer.Port()) + "/ws", "TLS handshake with localhost:"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.url);
        WebSocketClient::Options options;
        // The trusting context rules out the certificate as a cause of failure in the wss case.
        options.Tls = test_support::FakeHttpsCertificate::Instance().TrustingClientContext();
        auto client = WebSocketClient::Create(test.url, "wamp.2.json", options);
        EventLog log(*client);
        client->ConnectAsync();
        const auto error = log.WaitFor("error:");
        EXPECT_NE(error.find(test.expected), std::string::npos) << error;
        EXPECT_EQ(client->ReadyState(), WebSocketClient::State::Closed);
        EXPECT_FALSE(client->IsAlive());
    }
}

TEST(WebSocketClient, SecureConnectionsVerifyTheCertificateAndSendTheServerName) {
    FakeWampPeer::Options tls;
    tls.Tls = true;
    {
        Connected trusted({}, tls);
        ASSERT_EQ(trusted.log->WaitFor("open"), "open");
        // The name sent in the TLS handshake is the host of the address, which servers with
        // several certificates need to pick the right one.
        EXPECT_EQ(trusted.peer.ServerName(), "localhost");
    }
    {
        WebSocketClient::Options systemTrust;
        // Setting a context here keeps Connected from filling in the trusting one; the system's
        // roots do not know the test certificate.
        systemTrust.Tls = platform::TlsClientContext::Default();
        Connected untrusted(systemTrust, tls);
        const auto error = untrusted.log->WaitFor("error:");
        EXPECT_NE(error.find("certificate verify failed"), std::string::npos) << error;
    }
}

TEST(WebSocketClient, ClosesWithTheGivenCodeAndAReasonThatFitsAFrame) {
    // A close frame carries at most 125 bytes, two of them for the code, which leaves 123 for the
    // reason. The two-byte character takes bytes 123 and 124, so it is dropped whole and 122 bytes
    // are sent.
    const std::string longReason = std::string(122, 'r') + "\xC3\xA9" + "tail";  // é straddles byte 123
    struct Case {
        std::uint16_t code;
        std::string reason;
        std::string sent;
    };
    const std::vector<Case> cases = {
        {1000, "", ""},
        {1002, "wamp.close.normal", "wamp.close.normal"},
        {1002, longReason, std::string(122, 'r')},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.reason);
        Connected c;
        ASSERT_EQ(c.log->WaitFor("open"), "open");
        c.client->Close(test.code, test.reason);
        // The client counts as not alive from the call to Close onwards, even though the closing
        // handshake may still be under way.
        EXPECT_FALSE(c.client->IsAlive());
        // The local close event keeps the full reason; only the frame sent to the peer is
        // shortened.
        ASSERT_EQ(c.log->WaitFor("close:"), "close:" + std::to_string(test.code) + ":" + test.reason);
        ASSERT_TRUE(c.peer.WaitFor([&] { return HasFrame(c.peer, Frame::Kind::Close); }));
        for (const auto& frame : c.peer.Frames())
            if (frame.What == Frame::Kind::Close) {
                EXPECT_EQ(frame.Code, test.code);
                EXPECT_EQ(frame.Text, test.sent);
            }
        EXPECT_EQ(c.client->ReadyState(), WebSocketClient::State::Closed);
    }
}

namespace {

// Keeps the network thread busy from construction until Release (or destruction): what the
// test asks of a client meanwhile reaches that thread only afterwards, in the order asked.
// `onRelease` runs on the network thread once released, before anything queued behind it.
class NetworkThreadHold {
public:
    // Posts a handler that blocks the network thread, then waits until that handler has really
    // started. Without this second wait the test could go on while the thread is still free to
    // process what it is asked.
    explicit NetworkThreadHold(std::function<void()> onRelease = nullptr) : _state(std::make_shared<State>()) {
        boost::asio::post(platform::NetworkThread::Shared().Context(),
                          [state = _state, onRelease = std::move(onRelease)]() mutable {
                              {
                                  std::unique_lock lock(state->mutex);
                                  state->holding = true;
                                  state->changed.notify_all();
                                  // The flag is tested before sleeping, so a release that came
                                  // first is not lost and does not leave the thread blocked.
                                  state->changed.wait(lock, [&] { return state->released; });
                              }
                              // Runs after the inner block has given up the mutex, so the callback
                              // cannot hold up a thread that needs the state.
                              if (onRelease) onRelease();
                          });
        std::unique_lock lock(_state->mutex);
        _state->changed.wait_for(lock, 10s, [&] { return _state->holding; });
    }
    // The thread is shared by all clients, so leaving it blocked would stall them; releasing here
    // covers an early exit from a failed assertion too.
    ~NetworkThreadHold() { Release(); }
    // A copy would share the state, and destroying it would release the thread while the original
    // is still meant to hold it.
    NetworkThreadHold(const NetworkThreadHold&) = delete;
    NetworkThreadHold& operator=(const NetworkThreadHold&) = delete;

    void Release() {
        {
            std::lock_guard lock(_state->mutex);
            _state->released = true;
        }
        _state->changed.notify_all();
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        bool holding = false;
        bool released = false;
    };
    std::shared_ptr<State> _state;
};

// What was queued ("last words") went out first, then the close frame asked for.
void ExpectLastWordsThenTheClose(const FakeWampPeer& peer) {
    const auto frames = peer.Frames();
    // Called once the peer has seen the disconnect, so the list is complete: the opening entry,
    // the text, the close frame and the disconnect. The count is asserted first because the lines
    // below index into the list.
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[1].Text, "last words");
    EXPECT_EQ(frames[2].What, Frame::Kind::Close);
    EXPECT_EQ(frames[2].Code, 1002);
    EXPECT_EQ(frames[2].Text, "wamp.close.normal");
}

}  // namespace

TEST(WebSocketClient, AClosingHandshakeAskedForOutlivesTheClient) {
    for (const bool closeFirst : {true, false}) {
        SCOPED_TRACE(closeFirst ? "closed, then destroyed" : "destroyed without a close");
        Connected c;
        ASSERT_EQ(c.log->WaitFor("open"), "open");
        {
            // Otherwise a test thread descheduled between the close and the release lets the
            // handshake complete while the client still exists, and its close event is heard.
            NetworkThreadHold hold;
            // With the network thread held, the send, the close and the loss of the client are all
            // requested before any of them is processed there.
            c.client->SendAsync("last words", nullptr);
            if (closeFirst) c.client->Close(1002, "wamp.close.normal");
            // Drops the test's reference while the thread is still held; the hold is released when
            // the block ends, just after this.
            c.client.reset();
        }
        ASSERT_TRUE(c.peer.WaitFor([&] { return HasFrame(c.peer, Frame::Kind::Disconnected); }));
        if (closeFirst) {
            ExpectLastWordsThenTheClose(c.peer);
        } else {
            // Without a Close call, destroying the client simply ends the connection and sends no
            // close frame.
            EXPECT_FALSE(HasFrame(c.peer, Frame::Kind::Close));
        }
        // No close event is heard in either round, because the client that would raise it no
        // longer exists.
        EXPECT_EQ(c.log->Lines(), std::vector<std::string>{"open"});
    }
}

TEST(WebSocketClient, AClosingHandshakeAskedForOutlivesTheClientLetGoOnTheNetworkThread) {
    // As an event handler that holds the client while its owner sends, closes and lets go
    // on another thread: the last reference goes on the network thread, before the send and
    // the close given meanwhile have reached it.
    Connected c;
    ASSERT_EQ(c.log->WaitFor("open"), "open");
    {
        // The callback carries a second reference to the client. The test's own reference is
        // dropped while the thread is held, so this one is the last, and resetting it destroys the
        // client on the network thread ahead of the queued send and close. The lambda is mutable
        // because it changes its captured pointer.
        NetworkThreadHold hold([last = c.client]() mutable { last.reset(); });
        c.client->SendAsync("last words", nullptr);
        c.client->Close(1002, "wamp.close.normal");
        c.client.reset();
    }

    ASSERT_TRUE(c.peer.WaitFor([&] { return HasFrame(c.peer, Frame::Kind::Disconnected); }));
    ExpectLastWordsThenTheClose(c.peer);
    EXPECT_EQ(c.log->Lines(), std::vector<std::string>{"open"});
}

TEST(WebSocketClient, ReportsTheEndOfTheConnectionByTheServer) {
    struct Case {
        Action action;
        std::string expected;
    };
    // A close frame from the server passes on its code and reason. A dropped connection has no
    // frame, so the client reports 1006, the code reserved for that and never sent on the wire.
    const std::vector<Case> cases = {
        {Action::CloseWith(4001, "bye now"), "close:4001:bye now"},
        {Action::DropConnection(), "close:1006:Connection lost: "},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.expected);
        Connected c;
        ASSERT_EQ(c.log->WaitFor("open"), "open");
        c.peer.Do({test.action});
        const auto line = c.log->WaitFor("close:");
        // Compared as a prefix, since the text after "Connection lost: " comes from the underlying
        // error and may vary.
        EXPECT_EQ(line.rfind(test.expected, 0), 0u) << line;
        EXPECT_FALSE(c.client->IsAlive());
    }
}

TEST(WebSocketClient, SendsOneAtATimeInOrderAndFailsSendsAfterTheClose) {
    Connected c;
    ASSERT_EQ(c.log->WaitFor("open"), "open");
    SendLog sends;
    constexpr int count = 200;
    // The sends are not awaited, so they pile up in the client's queue; Close is then called
    // behind them and must let them out first.
    for (int i = 0; i < count; ++i) c.client->SendAsync("m" + std::to_string(i), sends.Track(i));
    c.client->Close(1000, "");
    // The index after the last queued send marks the one that must be refused.
    c.client->SendAsync("late", sends.Track(count));

    const auto done = sends.WaitForCount(count + 1);
    ASSERT_EQ(done.size(), static_cast<std::size_t>(count + 1));
    std::vector<std::pair<int, bool>> expected;
    expected.emplace_back(count, false);  // refused at once, before the queue drained
    for (int i = 0; i < count; ++i) expected.emplace_back(i, true);
    // The refusal may come before or after the queued sends; the queued ones keep their order.
    auto ordered = done;
    // Brings the refusal to the front and keeps the relative order of the rest, so the comparison
    // ignores when the refusal came but still detects queued sends out of order.
    std::stable_partition(ordered.begin(), ordered.end(), [&](const auto& d) { return d.first == count; });
    EXPECT_EQ(ordered, expected);

    // A completed send does not mean the peer has read it yet, so its texts are awaited
    // separately.
    ASSERT_TRUE(c.peer.WaitFor([&] { return c.peer.Texts().size() == count; }));
    const auto texts = c.peer.Texts();
    for (int i = 0; i < count; ++i) EXPECT_EQ(texts[i], "m" + std::to_string(i));
}

TEST(WebSocketClient, ABatchLeavesIntactAndInOrderWithThePongsOfPingsThatCameMeanwhile) {
    // A batch well above what one write holds, with pings arriving while it goes out.
    constexpr int count = 3000;
    constexpr int pings = 20;
    for (const bool tls : {false, true}) {
        SCOPED_TRACE(tls ? "wss" : "ws");
        Connected c({}, FakeWampPeer::Options{.Tls = tls});
        ASSERT_EQ(c.log->WaitFor("open"), "open");
        SendLog sends;
        for (int i = 0; i < count; ++i) {
            // The lengths cycle from 0 to 96 extra characters, so frames cut or joined at the
            // wrong byte would show up as wrong texts.
            c.client->SendAsync("m" + std::to_string(i) + std::string(static_cast<std::size_t>(i % 97), 'x'),
                                sends.Track(i));
            // 3000 / 20 is 150, so pings go out at i = 0, 150, 300 and so on up to 2850, which
            // makes exactly 20.
            if (i % (count / pings) == 0) c.peer.Do({Action::Ping("p" + std::to_string(i))});
        }
        const auto done = sends.WaitForCount(count);
        ASSERT_EQ(done.size(), static_cast<std::size_t>(count));
        // Here the order is compared directly, without sorting: completions must be reported in
        // the order of the sends.
        for (int i = 0; i < count; ++i) EXPECT_EQ(done[i], std::make_pair(i, true));

        // Pongs and texts travel in the same stream, so both counts must be complete before either
        // list is examined.
        ASSERT_TRUE(c.peer.WaitFor([&] {
            const auto frames = c.peer.Frames();
            return std::count_if(frames.begin(), frames.end(),
                                 [](const Frame& f) { return f.What == Frame::Kind::Pong; }) == pings &&
                   c.peer.Texts().size() == count;
        }));
        const auto texts = c.peer.Texts();
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(texts[i], "m" + std::to_string(i) + std::string(static_cast<std::size_t>(i % 97), 'x'));
        std::vector<std::string> pongs;
        for (const auto& frame : c.peer.Frames())
            if (frame.What == Frame::Kind::Pong) pongs.push_back(frame.Text);
        // Each pong must return the payload of its ping, in the order the pings were sent: the
        // second one is "p150". The wait above guarantees that enough pongs are there to index.
        for (int i = 0; i < pings; ++i) EXPECT_EQ(pongs[i], "p" + std::to_string(i * (count / pings)));
        // Still open and usable after the batch.
        c.client->SendAsync("after", sends.Track(count));
        ASSERT_EQ(sends.WaitForCount(count + 1).size(), static_cast<std::size_t>(count + 1));
        ASSERT_TRUE(c.peer.WaitFor([&] { return c.peer.Texts().size() == count + 1; }));
        EXPECT_TRUE(c.client->IsAlive());
    }
}

TEST(WebSocketClient, MessagesArrivingManyToOneSegmentAreEachReadWholeAndInOrder) {
    // A server that writes what it has ready together: many frames, a ping among them, in
    // each read, some cut at a read's end.
    constexpr int count = 2000;
    for (const bool tls : {false, true}) {
        SCOPED_TRACE(tls ? "wss" : "ws");
        WebSocketClient::Options options;
        options.EmitPings = true;
        // GatherWrites makes the peer write ready frames together, so one read of the client can
        // hold many frames and end in the middle of one.
        Connected c(options, FakeWampPeer::Options{.Tls = tls, .GatherWrites = true});
        ASSERT_EQ(c.log->WaitFor("open"), "open");
        std::vector<Action> burst;
        std::vector<std::string> expected{"open"};
        // Padding runs from 0 to 130 characters, which takes some messages past 125 bytes, where
        // the frame header grows by a longer length field. For i = 130 the text has 4 + 130 = 134
        // bytes.
        const auto text = [](int i) {
            return "m" + std::to_string(i) + std::string(static_cast<std::size_t>(i % 131), 'y');
        };
        for (int i = 0; i < count; ++i) {
            // The ping sits between m999 and m1000, and the log must show it in exactly that
            // place.
            if (i == count / 2) {
                burst.push_back(Action::Ping("mid"));
                expected.push_back("ping:mid");
            }
            burst.push_back(Action::Send(text(i)));
            expected.push_back("message:" + text(i));
        }
        burst.push_back(Action::Send("last"));
        expected.push_back("message:last");
        c.peer.Do(std::move(burst));
        // The prefix fits only the final message, since the others start with "m"; once it is
        // logged, everything sent before it must be there as well.
        ASSERT_EQ(c.log->WaitFor("message:last"), "message:last");
        EXPECT_EQ(c.log->Lines(), expected);
        EXPECT_TRUE(c.client->IsAlive());
    }
}

TEST(WebSocketClient, TheTailOfABurstAndALoneMessageAfterItAreReadWithoutWaitingForMore) {
    // Each message in its own segment, far less than fills a read: the burst makes the client
    // read in large reads, and what is left of it must still come through on its own.
    for (const bool tls : {false, true}) {
        SCOPED_TRACE(tls ? "wss" : "ws");
        Connected c({}, FakeWampPeer::Options{.Tls = tls});
        ASSERT_EQ(c.log->WaitFor("open"), "open");
        c.peer.Do({Action::Flood("burst", 300), Action::Send("tail")});
        ASSERT_EQ(c.log->WaitFor("message:tail"), "message:tail");
        // Sent only after the tail was received, so nothing follows it that could fill up a larger
        // read. A client that waited for a full buffer would hang here until the log's limit.
        c.peer.Send("lone");
        ASSERT_EQ(c.log->WaitFor("message:lone"), "message:lone");
        const auto lines = c.log->Lines();
        // Counting shows that no message of the burst was lost or delivered twice on the way.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "message:burst"), 300);
        EXPECT_EQ(lines.back(), "message:lone");
    }
}

// The limit is counted in bytes, and a cut that falls inside a character moves back to that
// character's start. With 121 letters and a 4-byte character, the cut at 123 would split it, so
// 121 bytes remain.
TEST(WebSocketClient, TrimsCloseReasonsOnCharacterBoundaries) {
    struct Case {
        std::string in;
        std::size_t length;
    };
    const std::vector<Case> cases = {
        {"", 0},
        {std::string(123, 'a'), 123},
        {std::string(124, 'a'), 123},
        {std::string(122, 'a') + "\xE2\x82\xAC", 122},      // a 3-byte character over the limit
        {std::string(120, 'a') + "\xE2\x82\xAC", 123},      // exactly fits
        {std::string(121, 'a') + "\xF0\x9F\x98\x80", 121},  // 4 bytes, one over
    };
    for (const auto& test : cases) EXPECT_EQ(WebSocketClient::TrimCloseReason(test.in).size(), test.length);
}
