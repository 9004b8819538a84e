#pragma once

#include <string>

#include "support/TestHost.h"

namespace test_support {

// The point of a test against a server over real sockets where everything sent so far has
// arrived: calls `procedure` (the server's short name) on the main-server service and pumps
// frames with virtual time still until it is answered and the worker pool has delivered the
// records converted before. True then: the server has had every call the client sent before,
// and the client has handled every answer and event the server sent before its answer. The
// stand-in game server answers the default.
bool RoundTrip(engine::testing::TestHost& host, const std::string& procedure = "profile.get_locale");

}  // namespace test_support
