#pragma once

#include <string>

#include "support/TestHost.h"

namespace test_support {

// Starts the main-server service against the game server at `url` and pumps frames until it
// is ready; false, with the wait's failure added, when it does not get ready in time.
bool StartMainServer(engine::testing::TestHost& host, const std::string& url);

}  // namespace test_support
