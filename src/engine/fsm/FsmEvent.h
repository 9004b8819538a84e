#pragma once

#include <string>
#include <string_view>

namespace engine {

// An action's reference to an event by name; "none" when no event was chosen.
class FsmEvent {
public:
    FsmEvent() = default;
    FsmEvent(std::string name) : _name(std::move(name)) {}
    FsmEvent(const char* name) : _name(name ? name : "") {}

    bool IsNone() const { return _name.empty(); }
    const std::string& Name() const { return _name; }

    bool operator==(const FsmEvent&) const = default;

    // Sent by a machine to itself when every action of its active state has finished.
    static constexpr std::string_view Finished = "FINISHED";

private:
    std::string _name;
};

}  // namespace engine
