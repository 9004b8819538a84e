#pragma once

namespace engine {

// The common base of the handler interfaces: a component that implements one of them
// receives that kind of event from `ExecuteEvents`.
class IEventSystemHandler {
public:
    virtual ~IEventSystemHandler() = default;
};

}  // namespace engine
