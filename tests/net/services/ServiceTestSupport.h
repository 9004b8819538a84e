#pragma once

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net/MainServerService.h"
#include "net/ServerSettings.h"
#include "rx/Observable.h"
#include "support/FakeWampPeer.h"
#include "support/TestHost.h"

namespace services_test {

using Action = test_support::FakeWampPeer::Action;
using engine::testing::RealSeconds;
using engine::testing::VirtualSeconds;

inline std::string Message(const std::exception_ptr& error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

// A check that a stream's error is an E, with `message` as its text unless that is empty.
template <class E>
std::function<void(std::exception_ptr)> FailsWith(std::string message = {}) {
    return [message](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const E& e) {
            if (!message.empty()) {
                EXPECT_EQ(std::string(e.what()), message);
            }
        } catch (const std::exception& e) {
            ADD_FAILURE() << "wrong exception: " << e.what();
        }
    };
}

// What a stream delivered, with a check that every notification came on the main thread.
template <class T>
struct Recorded {
    std::vector<T> values;
    std::exception_ptr error;
    bool completed = false;
    bool offMainThread = false;
    rx::Disposable subscription;

    bool Ended() const { return completed || error; }
};

template <class T>
std::shared_ptr<Recorded<T>> Record(const rx::Observable<T>& stream) {
    auto recorded = std::make_shared<Recorded<T>>();
    const auto main = std::this_thread::get_id();
    auto mark = [recorded, main] {
        if (std::this_thread::get_id() != main) recorded->offMainThread = true;
    };
    recorded->subscription = stream.Subscribe(
        [recorded, mark](const T& value) {
            mark();
            recorded->values.push_back(value);
        },
        [recorded, mark](std::exception_ptr error) {
            mark();
            recorded->error = error;
        },
        [recorded, mark] {
            mark();
            recorded->completed = true;
        });
    return recorded;
}

// An engine on a virtual clock, a fake game server on loopback and settings pointing at
// it. The services are singletons, reset by the host around every test.
class ServiceTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        settings.ServerUrl = peer.Url();
    }

    static MainServerService& Service() { return MainServerService::Instance(); }

    // Starts the main service against the peer, which accepts the ticket and welcomes
    // with `welcome` details.
    void Connect(const std::string& welcome = R"({"authid":"42","x_cb_node_id":"node-1"})") {
        peer.AcceptTicket(7001, welcome);
        auto started = Record(Service().Start(settings));
        ASSERT_TRUE(WaitFor([&] { return started->Ended(); }));
        ASSERT_TRUE(started->completed) << Message(started->error);
    }

    // Answers every CALL of `uri` with one RESULT whose positional arguments are `args`.
    void Answer(const std::string& uri, const std::string& args) {
        peer.OnCall(uri, {Action::Send("[50,{id},{}," + args + "]")});
    }

    // The CALLs the peer received, waiting for at least `count`.
    std::vector<boost::json::array> Calls(std::size_t count) {
        EXPECT_TRUE(WaitFor([&] { return peer.Messages(48).size() >= count; }));
        return peer.Messages(48);
    }

    test_support::FakeWampPeer peer;
    ServerSettings settings;
};

}  // namespace services_test
