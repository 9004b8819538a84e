#pragma once

#include <boost/json.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "net/wamp/MessageResponse.h"

namespace Wamp {

// The wire form of the client's WAMP messages: compact JSON arrays, object keys in a
// fixed order, and the checked reading of what the server sends.
class MessageCodec {
public:
    static std::string Hello(const std::string& realm, const std::optional<std::string>& authId);
    static std::string Authenticate(const std::optional<std::string>& ticket);
    // The reply to a server GOODBYE: its details and reason sent back unchanged.
    static std::string Goodbye(const boost::json::value& details, const boost::json::value& reason);
    static std::string Call(std::int32_t requestId, const std::string& procedure,
                            const boost::json::array* argList, const boost::json::object* argDict,
                            bool receiveProgress);
    // The same CALL in two steps: what follows the request id, made once, then the whole
    // message for one request id.
    static std::string CallBody(const std::string& procedure, const boost::json::array* argList,
                                const boost::json::object* argDict, bool receiveProgress);
    static std::string Call(std::int32_t requestId, std::string_view body);
    // The CALL as the log may show it: both argument places hold "***".
    static std::string MaskedCall(std::int32_t requestId, const std::string& procedure, bool receiveProgress);
    static std::string Subscribe(std::int32_t requestId, const std::string& topic);
    static std::string Unsubscribe(std::int32_t requestId, std::int64_t subscriptionId);
    static std::string Publish(std::int32_t requestId, const std::string& topic,
                               const boost::json::value& payload);

    // Parses a received text. A text that is not a JSON array starting with a code from
    // 0 to 255, or a known message lacking (or holding a wrong kind of) an element the
    // client reads, gives none and names the problem. Unknown codes pass unchecked.
    // Request ids must fit 32 bits and session, subscription and publication ids 64.
    // Nesting deeper than MAX_DEPTH is refused: far beyond any answer, it bounds what a
    // hostile text can make the parser and the records do.
    static std::optional<MessageResponse> Decode(std::string_view text, std::string& problem);
    static constexpr std::size_t MAX_DEPTH = 512;

    // The request a reply names by its leading elements ([code, id, ... for RESULT,
    // SUBSCRIBED, UNSUBSCRIBED, PUBLISHED; [8, type, id, ... for ERROR), read from the text
    // alone, so that even a reply that cannot be parsed as a whole names its request.
    static std::optional<std::int32_t> NamedRequestId(std::string_view text);

    // An integer element that fits the 32-bit request id.
    static std::int32_t RequestId(const boost::json::value& value) {
        return static_cast<std::int32_t>(value.as_int64());
    }
};

}  // namespace Wamp
