#pragma once

#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/CoroutineHandle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

// Flies an effect object (a bolt, an arrow, a swarm) to its target along a wandering path:
// random waypoints in a box around the straight line, joined by legs of equal duration on
// game time. When the object is on the target, "TARGET REACHED" goes to the object's own
// state machine. The path is fixed when the flight starts; a moving target is not followed.
class VMoveToTargetBehaviour : public engine::MonoBehaviour {
public:
    static constexpr const char* TARGET_REACHED_EVENT = "TARGET REACHED";

    engine::Ref<engine::Transform> Target;
    bool LookAtNext = true;
    float Time = 1.0f;

    // A new path and a new flight (replacing one under way); nothing without a target.
    void Play();
    // The editor's settings of the path: waypoints between start and target (none below 0),
    // and the box they lie in.
    void SetPath(int waypointsCount, float boxWidth, float boxHeight);

    int PlayCount() const { return _plays; }
    // Start, the random waypoints, the target.
    const std::vector<engine::Vector3>& Waypoints() const { return _waypoints; }

    void Visit(engine::Visitor& visitor) override;

protected:
    void OnEnable() override;

private:
    void GenerateWaipoints();
    engine::Coroutine MoveByWaypointsRoutine();

    int _waypointsCount = 2;
    float _boxWidth = 1.0f;
    float _boxHeight = 1.0f;
    std::vector<engine::Vector3> _waypoints;
    int _currentWaypointIndex = -1;
    engine::Vector3 _right;
    engine::Vector3 _up;
    engine::Vector3 _leftBottom;
    engine::CoroutineHandle _flight;
    int _plays = 0;
};
