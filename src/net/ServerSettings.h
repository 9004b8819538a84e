#pragma once

#include <string>

// Where and how a session service connects. A copy is a plain member-wise copy: the
// start-up works on one and overwrites ServerUrl and Version on it.
struct ServerSettings {
    // The local development server; a deployment supplies its own through the "Server"
    // resource.
    static constexpr const char* DEFAULT_SERVER_URL = "ws://127.0.0.1:9000/ws";

    std::string Prefix = "qox";
    std::string Protocols = "wamp.2.json";
    std::string Realm = "dev";
    std::string ServerUrl = DEFAULT_SERVER_URL;
    int Timeout = 15;  // seconds a request may stay unanswered
    std::string Version = "v000001";
    std::string CurrentClientVersionUrl;
    std::string CurrentClientVersionUrlDebug;
    // The game's page at the phone's store, opened by the rate-us prompt; a build without
    // one opens nothing.
    std::string StorePageUrl;

    // Prefix + "." + Version: the head of every procedure and topic URI.
    std::string FullPrefix() const;
};
