#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace test_support {

// A small HTTP server on 127.0.0.1 with an ephemeral port and its own thread, answering
// GET requests by path (the query is ignored for matching, but recorded). Paths without
// a route answer 404. All members are thread-safe.
class FakeHttpServer {
public:
    struct Route {
        enum class Kind { Answer, Silent, Drop };
        Kind What = Kind::Answer;
        int Status = 200;
        std::string Body;
        std::string ContentType = "application/octet-stream";
    };

    explicit FakeHttpServer(bool tls = false);
    ~FakeHttpServer();
    FakeHttpServer(const FakeHttpServer&) = delete;
    FakeHttpServer& operator=(const FakeHttpServer&) = delete;

    std::uint16_t Port() const { return _port; }
    // "http://127.0.0.1:<port>", or "https://localhost:<port>" with TLS; no trailing slash.
    std::string BaseUrl() const;

    void Answer(const std::string& path, int status, std::string body,
                std::string contentType = "application/octet-stream");
    // Reads the request and never answers (until the server goes).
    void Silent(const std::string& path);
    // Reads the request and closes the connection without an answer.
    void Drop(const std::string& path);

    // Every request target (path and query) received, in order.
    std::vector<std::string> Targets() const;

    class Server;

private:
    Route RouteFor(const std::string& target);

    bool _tls;
    std::uint16_t _port = 0;
    mutable std::mutex _mutex;
    std::map<std::string, Route> _routes;
    std::vector<std::string> _targets;
    std::unique_ptr<Server> _server;
};

}  // namespace test_support
