#pragma once

#include <cstdint>

namespace Wamp {

// The WAMP v2 message codes the client knows; any other code is ignored.
enum class MessageType : std::uint8_t {
    Hello = 1,
    Welcome = 2,
    Abort = 3,
    Challenge = 4,
    Authenticate = 5,
    Goodbye = 6,
    Error = 8,
    Publish = 16,
    Published = 17,
    Subscribe = 32,
    Subscribed = 33,
    Unsubscribe = 34,
    Unsubscribed = 35,
    Event = 36,
    Call = 48,
    Result = 50,
};

}  // namespace Wamp
