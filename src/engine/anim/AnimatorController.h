#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimatorControllerParameter.h"
#include "engine/anim/AnimatorState.h"
#include "engine/anim/AnimatorStateTransition.h"

namespace engine {

// The asset an animator runs: parameters, states and transitions of one layer. Built
// in code or from content; shared read-only by every animator that uses it. Names are
// resolved to indices once, by Compile, so running animators never look names up.
class AnimatorController {
public:
    explicit AnimatorController(std::string name = {});

    const std::string& Name() const { return _name; }

    void AddParameter(AnimatorControllerParameter parameter);
    void AddState(AnimatorState state);
    // The state entered first; the first state added when never set.
    void SetDefaultState(std::string name) { _defaultState = std::move(name); }
    void AddTransition(AnimatorStateTransition transition);

    // Checks names and builds the indices. Throws std::invalid_argument naming the fault
    // (a duplicate name, a transition to or from an unknown state, a condition on an
    // unknown parameter or of the wrong kind for it, a transition that could fire every
    // frame). Adding anything afterwards requires compiling again.
    void Compile();
    bool IsCompiled() const { return _compiled; }

    struct CompiledCondition {
        AnimatorConditionMode mode;
        int parameter;
        float threshold;
    };
    struct CompiledTransition {
        int to;
        std::vector<CompiledCondition> conditions;
        bool hasExitTime;
        float exitTime;
        bool canTransitionToSelf;
        std::vector<int> triggers;  // trigger parameters the transition consumes
    };

    const std::vector<AnimatorControllerParameter>& Parameters() const { return _parameters; }
    const std::vector<AnimatorState>& States() const { return _states; }
    int DefaultStateIndex() const { return _defaultIndex; }
    const std::vector<CompiledTransition>& AnyStateTransitions() const { return _anyState; }
    const std::vector<CompiledTransition>& TransitionsFrom(int state) const { return _fromState[state]; }

    std::optional<int> ParameterIndex(int nameHash) const;
    std::optional<int> StateIndex(int nameHash) const;
    int StateHash(int index) const { return _stateHashes[index]; }

private:
    CompiledTransition CompileTransition(const AnimatorStateTransition& t) const;

    std::string _name;
    std::vector<AnimatorControllerParameter> _parameters;
    std::vector<AnimatorState> _states;
    std::vector<AnimatorStateTransition> _transitions;
    std::string _defaultState;

    bool _compiled = false;
    int _defaultIndex = -1;
    std::unordered_map<int, int> _parameterByHash;
    std::unordered_map<int, int> _stateByHash;
    std::vector<int> _stateHashes;
    std::vector<CompiledTransition> _anyState;
    std::vector<std::vector<CompiledTransition>> _fromState;
};

}  // namespace engine
