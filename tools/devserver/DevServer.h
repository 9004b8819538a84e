#pragma once

#include <boost/json.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <condition_variable>
#include <string>
#include <vector>

#include "devserver/Fixtures.h"
#include "devserver/GameSession.h"
#include "devserver/Switches.h"

namespace devserver {

// The local stand-in game server on one port of 127.0.0.1: over HTTP the client-version
// document ("/version.json"), "/world_version" and "/world"; over a WebSocket upgrade
// ("wamp.2.json") the game server's side of WAMP. It runs on its own thread; every member
// is thread-safe.
class DevServer {
public:
    // Largest WebSocket message and HTTP request head read from a client.
    static constexpr std::size_t MAX_MESSAGE_BYTES = 1024 * 1024;
    static constexpr std::size_t MAX_REQUEST_HEAD_BYTES = 16 * 1024;
    static constexpr const char* VERSION_PATH = "/version.json";

    // Listens on `port` (0: any free port). Throws when the port cannot be bound.
    DevServer(Fixtures fixtures, std::uint16_t port = 0);
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    std::uint16_t Port() const { return _port; }
    // "http://127.0.0.1:<port>", no trailing slash.
    std::string BaseUrl() const;
    // "ws://127.0.0.1:<port>/ws".
    std::string WebSocketUrl() const;
    const Fixtures& Data() const { return _fixtures; }

    // Switches apply to documents served and connections opened from now on.
    void SetSwitches(const Switches& switches);
    Switches CurrentSwitches() const;

    // Sends an EVENT on every open connection subscribed to the topic (short name).
    void Publish(const std::string& topic, const boost::json::value& payload);

    // Calls received so far over every connection, in order.
    std::vector<ReceivedCall> Calls() const;
    // Calls answered so far over every connection, in order.
    std::vector<AnsweredCall> Answered() const;
    // From now on told of each answered call, in order, on the server's own thread.
    void OnAnswered(std::function<void(const AnsweredCall&)> listener);
    // Subscriptions made and ended so far over every connection, in order: "subscribe
    // <topic>" and "unsubscribe <topic>" with the topic's short name.
    std::vector<std::string> TopicChanges() const;
    // HTTP request targets received so far, in order.
    std::vector<std::string> HttpTargets() const;
    std::size_t ConnectionCount() const;
    // Waits in real time, at most `limit`, until the condition over the records holds.
    bool WaitFor(const std::function<bool()>& condition,
                 std::chrono::milliseconds limit = std::chrono::seconds(10)) const;

    class Network;

private:
    friend class Network;
    void RecordCall(const ReceivedCall& call);
    void RecordAnswer(const AnsweredCall& answer);
    void RecordTarget(const std::string& target);
    void RecordTopic(const std::string& change);
    void RecordConnection();

    Fixtures _fixtures;
    ClientDataStore _clientData;
    mutable std::mutex _mutex;
    mutable std::condition_variable _changed;
    Switches _switches;
    std::vector<ReceivedCall> _calls;
    std::vector<AnsweredCall> _answered;
    std::function<void(const AnsweredCall&)> _answerListener;
    std::vector<std::string> _targets;
    std::vector<std::string> _topicChanges;
    std::size_t _connections = 0;
    std::uint64_t _version = 0;
    std::uint16_t _port = 0;
    std::unique_ptr<Network> _network;
};

}  // namespace devserver
