#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/anim/ClipTimeline.h"

namespace engine {

// One running copy of a controller: the parameter values, the current state and its play
// head. Knows nothing of scene objects; the Animator component drives it once a frame and
// delivers the events it reports.
class AnimatorPlayback {
public:
    // The controller is compiled here when it is not yet.
    explicit AnimatorPlayback(std::shared_ptr<AnimatorController> controller);

    const AnimatorController& Controller() const { return *_controller; }

    // Parameter access by hash. Each returns false (and changes nothing) for an unknown
    // parameter or one of another type, so the caller can report it.
    bool SetFloat(int hash, float value);
    bool SetInteger(int hash, int value);
    bool SetBool(int hash, bool value);
    bool SetTrigger(int hash);
    bool ResetTrigger(int hash);
    std::optional<float> GetFloat(int hash) const;
    std::optional<int> GetInteger(int hash) const;
    // Bools and triggers alike: a trigger reads true while it is set and not consumed.
    std::optional<bool> GetBool(int hash) const;

    // Enters the state at once, at the given normalized time; false for an unknown state.
    bool Play(int stateHash, float normalizedTime = 0.0f);

    // One frame: moves the play head by `delta` seconds times the state's speed, appends
    // the crossed events, then takes at most one transition (from any state first, then
    // from the current state, each list in order). The events of a state entered here fire
    // from the next step on.
    void Step(float delta, std::vector<const AnimationEvent*>& events);

    // Back to the default state and the parameters' defaults.
    void Rebind();

    // False once the controller was compiled again; Refresh then rebuilds on the new form,
    // keeping the values of the parameters that remain (same name and type) and the
    // current state, at its normalized time, when it remains. Step refreshes first.
    bool IsCurrent() const { return _revision == _controller->Revision(); }
    void Refresh();

    int CurrentStateIndex() const { return _state; }
    AnimatorStateInfo CurrentStateInfo() const;

private:
    struct Value {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };

    std::optional<int> Find(int hash, AnimatorControllerParameterType type) const;
    bool Holds(const AnimatorController::CompiledCondition& c) const;
    bool CanTake(const AnimatorController::CompiledTransition& t, bool fromAnyState) const;
    void Enter(int state, float normalizedTime);
    void Take(const AnimatorController::CompiledTransition& t);

    struct Key {
        int hash;
        AnimatorControllerParameterType type;
    };

    std::shared_ptr<AnimatorController> _controller;
    std::uint64_t _revision = 0;
    std::vector<Key> _keys;  // the parameters _values was made for
    std::vector<Value> _values;
    int _state = -1;
    ClipTimeline _timeline;
};

}  // namespace engine
