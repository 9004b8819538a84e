#pragma once

#include <boost/json/array.hpp>

#include "net/wamp/MessageType.h"

namespace Wamp {

// One received message after parsing: its code (element 0) and the whole array.
struct MessageResponse {
    MessageType Type = MessageType::Hello;
    boost::json::array Data;
};

}  // namespace Wamp
