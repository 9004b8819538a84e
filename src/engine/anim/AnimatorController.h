#pragma once

#include <cstdint>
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
    void SetDefaultState(std::string name) {
        _defaultState = std::move(name);
        _compiled = false;
    }
    void AddTransition(AnimatorStateTransition transition);

    // Checks names and builds the indices. Throws std::invalid_argument naming the fault
    // (a duplicate name, a transition to or from an unknown state, a condition on an
    // unknown parameter or of the wrong kind for it, a transition that could fire every
    // frame, an equality threshold that is no whole number in the int range). Adding
    // anything afterwards requires compiling again; a compile that fails leaves the last
    // compiled form in place.
    void Compile();
    bool IsCompiled() const { return _compiled; }
    // Counts successful compiles, so a running playback can tell that it must rebuild.
    std::uint64_t Revision() const { return _revision; }

    struct CompiledCondition {
        AnimatorConditionMode mode;
        int parameter;
        float threshold;
        int whole;  // the threshold of Equals and NotEqual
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
    int DefaultStateIndex() const { return _c.defaultIndex; }
    const std::vector<CompiledTransition>& AnyStateTransitions() const { return _c.anyState; }
    const std::vector<CompiledTransition>& TransitionsFrom(int state) const { return _c.fromState[state]; }

    std::optional<int> ParameterIndex(int nameHash) const;
    std::optional<int> StateIndex(int nameHash) const;
    int StateHash(int index) const { return _c.stateHashes[index]; }

private:
    struct Compiled {
        int defaultIndex = -1;
        std::unordered_map<int, int> parameterByHash;
        std::unordered_map<int, int> stateByHash;
        std::vector<int> stateHashes;
        std::vector<CompiledTransition> anyState;
        std::vector<std::vector<CompiledTransition>> fromState;
    };
    CompiledTransition CompileTransition(const Compiled& into, const AnimatorStateTransition& t) const;

    std::string _name;
    std::vector<AnimatorControllerParameter> _parameters;
    std::vector<AnimatorState> _states;
    std::vector<AnimatorStateTransition> _transitions;
    std::string _defaultState;

    bool _compiled = false;
    std::uint64_t _revision = 0;
    Compiled _c;
};

}  // namespace engine
