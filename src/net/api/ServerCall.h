#pragma once

#include "net/CallArguments.h"

#include <string>

// A server call as it is handed to MainServerService::CallFunc: the short procedure name
// (the service prefixes it) and the arguments in their order.
struct ServerCall {
    std::string Procedure;
    CallArguments Arguments;
};
