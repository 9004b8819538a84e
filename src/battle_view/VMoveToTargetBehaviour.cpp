/*
 * Play builds a list of points from the object's present place to the target, then starts a
 * coroutine that walks them leg by leg and reports the arrival to the state machine. Enabling the
 * object with a target set starts this by itself. One coroutine handle marks the flight under way,
 * so a new flight replaces the old one instead of both moving the object.
 */
#include "battle_view/VMoveToTargetBehaviour.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Visitor.h"
#include "engine/core/WaitInstructions.h"
#include "engine/fsm/StateMachine.h"
#include "engine/math/Random.h"

void VMoveToTargetBehaviour::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("Target", Target);
    visitor.Field("LookAtNext", LookAtNext);
    visitor.Field("Time", Time);
    visitor.Field("_waypointsCount", _waypointsCount);
    visitor.Field("_boxWidth", _boxWidth);
    visitor.Field("_boxHeight", _boxHeight);
}

void VMoveToTargetBehaviour::SetPath(int waypointsCount, float boxWidth, float boxHeight) {
    _waypointsCount = waypointsCount;
    _boxWidth = boxWidth;
    _boxHeight = boxHeight;
}

void VMoveToTargetBehaviour::OnEnable() {
    if (Target) Play();
}

void VMoveToTargetBehaviour::Play() {
    if (!Target) return;
    // Counts requests that had a target, including those made while the object is inactive.
    ++_plays;
    GenerateWaipoints();
    // Two routines running together would both write the position each frame.
    if (_flight.IsRunning()) StopCoroutine(_flight);
    _flight = engine::CoroutineHandle();
    // An inactive object flies when it becomes active (OnEnable plays again).
    if (isActiveAndEnabled()) _flight = StartCoroutine(MoveByWaypointsRoutine());
}

void VMoveToTargetBehaviour::GenerateWaipoints() {
    if (!Target) return;
    const int count = std::max(_waypointsCount, 0);
    const engine::Vector3 start = transform()->position();
    const engine::Vector3 d = Target->position() - start;
    const engine::Vector3 f = d.normalized();
    // A target straight above or below, or on the start, leaves the box flat: no NaN either way.
    _right = engine::Vector3::Cross(engine::Vector3::up, f).normalized() * _boxWidth;
    // Perpendicular to both the flight and _right, so the box stands across the line of flight.
    _up = engine::Vector3::Cross(f, _right).normalized() * _boxHeight;
    // The corner from which the random shares are measured: shares of 0.5 and 0.5 cancel it and
    // land on the straight line.
    _leftBottom = -_right * 0.5f - _up * 0.5f;

    _waypoints.clear();
    _waypoints.push_back(start);
    // Splits the distance evenly: with 2 waypoints over 9 units the step is 3, so the points lie
    // around 3 and 6 units along the line.
    const float step = d.magnitude() / static_cast<float>(count + 1);
    for (int i = 1; i <= count; ++i) {
        const float r1 = engine::Random::value();
        const float r2 = engine::Random::value();
        _waypoints.push_back(_right * r1 + _up * r2 + _leftBottom + start + f * (static_cast<float>(i) * step));
    }
    _waypoints.push_back(Target->position());
}

engine::Coroutine VMoveToTargetBehaviour::MoveByWaypointsRoutine() {
    if (_waypoints.empty()) co_return;
    const std::vector<engine::Vector3> path = _waypoints;
    // The list holds at least start and target, so the divisor is 1 or more. With 2 waypoints
    // there are 4 points and 3 legs, each taking a third of Time.
    const float legTime = Time / static_cast<float>(path.size() - 1);
    for (_currentWaypointIndex = 1; _currentWaypointIndex < static_cast<int>(path.size()); ++_currentWaypointIndex) {
        const engine::Vector3 from = path[_currentWaypointIndex - 1];
        const engine::Vector3 to = path[_currentWaypointIndex];
        // Coinciding points give no direction to look in.
        if (LookAtNext && to != from) transform()->LookAt(to);
        const float legStart = engine::Time::time();
        // A zero or negative duration ends the leg at once.
        while (legTime > 0.0f && engine::Time::time() - legStart < legTime) {
            transform()->SetPosition(engine::Vector3::Lerp(from, to, (engine::Time::time() - legStart) / legTime));
            co_await engine::WaitForNextFrame{};
        }
        // The loop ends before the fraction reaches 1, so the exact end of the leg is set here.
        transform()->SetPosition(to);
    }
    // Cleared before the event: a listener that calls Play again must not find this finishing
    // routine and try to stop it.
    _flight = engine::CoroutineHandle();
    if (auto* machine = GetComponent<engine::StateMachine>()) machine->SendEvent(TARGET_REACHED_EVENT);
}
