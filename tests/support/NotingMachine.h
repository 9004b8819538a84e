#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/fsm/Fsm.h"

namespace test_support {

struct NotingOptions {
    // Then overwrites the shared event data, as a machine's own actions may.
    bool SpoilEventData = false;
    // An object-array variable the machine declares and notes with each event ("bite=[a,b]").
    std::string ArrayVariable;
};

// A machine that waits for the given events and notes each one it gets, with the shared
// event data, into the trace: "<who> <event> int=<n>[ text=<s>][ object=<name>]".
std::unique_ptr<engine::Fsm> NotingMachine(std::vector<std::string>& trace, const std::string& who,
                                           const std::vector<std::string>& events, NotingOptions options = {});

}  // namespace test_support
