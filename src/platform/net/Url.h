#pragma once

#include <cstdint>
#include <string>

namespace platform {

// An absolute ws, wss, http or https address taken apart for the network clients:
// scheme "://" host [":" port] [path ["?" query]]. IPv6 hosts are written in brackets.
class Url {
public:
    // Throws std::invalid_argument naming the address when it is not such an address.
    static Url Parse(const std::string& text);
    // The text with every byte but the unreserved ones (letters, digits, "-._~") written
    // as "%XX", for a query value or a mail link's header field.
    static std::string PercentEncode(const std::string& text);

    const std::string& Text() const { return _text; }
    // Lower case: "ws", "wss", "http" or "https".
    const std::string& Scheme() const { return _scheme; }
    // Without brackets, as the resolver and TLS name checks want it.
    const std::string& Host() const { return _host; }
    std::uint16_t Port() const { return _port; }
    bool HasExplicitPort() const { return _explicitPort; }
    // Path and query, "/" when the address names none.
    const std::string& Target() const { return _target; }
    bool IsSecure() const { return _scheme == "wss" || _scheme == "https"; }
    // The Host header's value: the host (bracketed for IPv6) and the port when named.
    std::string Authority() const;

private:
    std::string _text;
    std::string _scheme;
    std::string _host;
    std::uint16_t _port = 0;
    bool _explicitPort = false;
    std::string _target;
};

}  // namespace platform
