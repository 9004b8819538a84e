#pragma once

#include <functional>
#include <optional>

#include "engine/core/MonoBehaviour.h"
#include "net/api/SubclassMissions.h"

// The team selection window's controller; here, what its callers reach of it: the
// mission it is set up for and the callback that reports the close (true: cancelled,
// false: a team was saved).
class CTeamManager : public engine::MonoBehaviour {
public:
    std::function<void(bool)> CloseCallback = [](bool) {};

    void Setup(const SubclassMissions& mission) { _mission = mission; }
    const std::optional<SubclassMissions>& Mission() const { return _mission; }

protected:
    void OnDestroy() override {
        CloseCallback = [](bool) {};
    }

private:
    std::optional<SubclassMissions> _mission;
};
