#include "platform/net/Url.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace platform {

namespace {

std::uint16_t DefaultPort(const std::string& scheme) {
    if (scheme == "ws" || scheme == "http") return 80;
    if (scheme == "wss" || scheme == "https") return 443;
    // Zero doubles as the mark of an unsupported scheme, which Parse relies on.
    return 0;
}

[[noreturn]] void Reject(const std::string& text, const std::string& why) {
    throw std::invalid_argument("Invalid address '" + text + "': " + why);
}

}  // namespace

Url Url::Parse(const std::string& text) {
    Url url;
    url._text = text;

    const auto schemeEnd = text.find("://");
    if (schemeEnd == std::string::npos) Reject(text, "no scheme");
    url._scheme = text.substr(0, schemeEnd);
    // The cast to unsigned char matters: std::tolower is undefined for negative values.
    std::transform(url._scheme.begin(), url._scheme.end(), url._scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (DefaultPort(url._scheme) == 0) Reject(text, "unsupported scheme");

    const auto authorityStart = schemeEnd + 3;
    auto authorityEnd = text.find_first_of("/?#", authorityStart);
    if (authorityEnd == std::string::npos) authorityEnd = text.size();
    const std::string authority = text.substr(authorityStart, authorityEnd - authorityStart);
    if (authority.find('@') != std::string::npos) Reject(text, "user information is not supported");

    std::string portText;
    if (!authority.empty() && authority.front() == '[') {
        const auto close = authority.find(']');
        if (close == std::string::npos) Reject(text, "unclosed IPv6 host");
        url._host = authority.substr(1, close - 1);
        const std::string rest = authority.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') Reject(text, "junk after the host");
            portText = rest.substr(1);
            url._explicitPort = true;
        }
    } else {
        // The first colon ends the host, so an IPv6 address without brackets fails: "fe80::1"
        // leaves ":1" as its port, which is not all digits.
        const auto colon = authority.find(':');
        url._host = authority.substr(0, colon);
        if (colon != std::string::npos) {
            portText = authority.substr(colon + 1);
            url._explicitPort = true;
        }
    }
    if (url._host.empty()) Reject(text, "no host");

    if (url._explicitPort) {
        // Five digits at most keep std::stoul from overflowing, so the range check below sees the
        // true number: 65535 passes, 65536 does not.
        if (portText.empty() || portText.size() > 5 ||
            !std::all_of(portText.begin(), portText.end(), [](unsigned char c) { return std::isdigit(c); }))
            Reject(text, "bad port");
        const unsigned long port = std::stoul(portText);
        if (port == 0 || port > 65535) Reject(text, "port out of range");
        url._port = static_cast<std::uint16_t>(port);
    } else {
        url._port = DefaultPort(url._scheme);
    }

    // A fragment never goes over the wire.
    auto targetEnd = text.find('#', authorityEnd);
    if (targetEnd == std::string::npos) targetEnd = text.size();
    url._target = text.substr(authorityEnd, targetEnd - authorityEnd);
    if (url._target.empty() || url._target.front() != '/') url._target.insert(url._target.begin(), '/');
    return url;
}

std::string Url::Authority() const {
    // Parse stripped the brackets, so a colon in the host can only mean it was bracketed.
    std::string host = _host.find(':') != std::string::npos ? "[" + _host + "]" : _host;
    if (_explicitPort) host += ":" + std::to_string(_port);
    return host;
}

std::string Url::PercentEncode(const std::string& text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~';
        if (unreserved) {
            encoded += c;
        } else {
            encoded += '%';
            // High four bits first, then the low four: a space (0x20) becomes "%20". Text is
            // encoded byte by byte, so a UTF-8 "é" becomes "%C3%A9".
            encoded += hex[byte >> 4];
            encoded += hex[byte & 0x0F];
        }
    }
    return encoded;
}

}  // namespace platform
