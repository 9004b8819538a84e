/*
 * Turns parsed JSON into animation clips and compiled animator controllers. Each object is checked
 * against its list of permitted keys before its fields are read, so a misspelt key is reported
 * instead of being ignored. A location string is passed down and extended with the nesting, so a
 * fault can say where it lies. ReadController fills in parameters, states and transitions, using
 * ReadClip for clips written inside states, and compiles the controller last, once everything has
 * been added.
 */
#include "engine/content/AnimationContent.h"

#include <stdexcept>

#include "engine/content/JsonRead.h"

namespace engine {

namespace json = boost::json;

namespace {

AnimatorControllerParameterType ParameterType(const std::string& name, const std::string& where) {
    if (name == "trigger") return AnimatorControllerParameterType::Trigger;
    if (name == "bool") return AnimatorControllerParameterType::Bool;
    if (name == "int") return AnimatorControllerParameterType::Int;
    if (name == "float") return AnimatorControllerParameterType::Float;
    // Fail has to throw: no return follows it, here or in Mode, so coming back from it would be
    // undefined behaviour.
    JsonRead::Fail(where, "unknown parameter type '" + name + "'");
}

AnimatorConditionMode Mode(const std::string& name, const std::string& where) {
    // Names are matched exactly, including case. A new mode needs a row here, and its name is then
    // accepted in conditions.
    static const std::pair<const char*, AnimatorConditionMode> kModes[] = {
        {"if", AnimatorConditionMode::If},           {"ifNot", AnimatorConditionMode::IfNot},
        {"greater", AnimatorConditionMode::Greater}, {"less", AnimatorConditionMode::Less},
        {"equals", AnimatorConditionMode::Equals},   {"notEqual", AnimatorConditionMode::NotEqual}};
    for (const auto& [n, m] : kModes)
        if (name == n) return m;
    JsonRead::Fail(where, "unknown condition mode '" + name + "'");
}

}  // namespace

std::shared_ptr<AnimationClip> AnimationContent::ReadClip(const json::value& data, const std::string& where) {
    const auto& o = JsonRead::Object(data, where);
    JsonRead::OnlyKeys(o, {"name", "length", "loop", "events"}, where);
    // The name is read without a fallback, while a missing length becomes 0 and a missing loop
    // becomes false.
    auto clip = std::make_shared<AnimationClip>(JsonRead::Text(o, "name", where),
                                                JsonRead::Float(o, "length", where, 0.0f),
                                                JsonRead::Flag(o, "loop", where, false));
    // A clip without an events list is valid and simply has none. When there is one, events are
    // added in the order they are written.
    if (const auto* events = JsonRead::OptionalArray(o, "events", where)) {
        for (const auto& e : *events) {
            const std::string at = where + ", event";
            const auto& eo = JsonRead::Object(e, at);
            JsonRead::OnlyKeys(eo, {"time", "function", "string", "int", "float"}, at);
            AnimationEvent event;
            event.time = JsonRead::Float(eo, "time", at, 0.0f);
            event.functionName = JsonRead::Text(eo, "function", at);
            event.stringParameter = JsonRead::Text(eo, "string", at, "");
            event.intParameter = JsonRead::Int(eo, "int", at, 0);
            event.floatParameter = JsonRead::Float(eo, "float", at, 0.0f);
            clip->AddEvent(std::move(event));
        }
    }
    return clip;
}

std::shared_ptr<AnimatorController> AnimationContent::ReadController(const json::value& data,
                                                                     const std::string& where) {
    const auto& o = JsonRead::Object(data, where);
    JsonRead::OnlyKeys(o, {"name", "defaultState", "parameters", "states", "transitions"}, where);
    auto controller = std::make_shared<AnimatorController>(JsonRead::Text(o, "name", where, ""));
    // The name is read first because it becomes part of the location for the faults that follow:
    // where "ui" and name "pop" give "ui pop".
    const std::string at = where + " " + controller->Name();
    if (const auto* parameters = JsonRead::OptionalArray(o, "parameters", at)) {
        for (const auto& p : *parameters) {
            const auto& po = JsonRead::Object(p, at + ", parameter");
            JsonRead::OnlyKeys(po, {"name", "type", "default"}, at + ", parameter");
            AnimatorControllerParameter parameter;
            parameter.name = JsonRead::Text(po, "name", at + ", parameter");
            parameter.type =
                ParameterType(JsonRead::Text(po, "type", at + ", parameter"), at + ", parameter");
            // The form of the JSON value picks the field, not the declared type: true or false
            // goes to defaultBool, and anything else is read as a number into defaultFloat. An int
            // parameter fills both numeric fields, so a default of 3 gives defaultFloat 3.0 and
            // defaultInt 3. Without the key, the parameter keeps its built-in defaults.
            if (const auto* d = po.if_contains("default")) {
                if (d->is_bool())
                    parameter.defaultBool = d->get_bool();
                else {
                    parameter.defaultFloat = JsonRead::Float(*d, at + ", parameter");
                    if (parameter.type == AnimatorControllerParameterType::Int)
                        parameter.defaultInt = JsonRead::Int(*d, at + ", parameter");
                }
            }
            controller->AddParameter(std::move(parameter));
        }
    }
    if (const auto* states = JsonRead::OptionalArray(o, "states", at)) {
        for (const auto& s : *states) {
            const auto& so = JsonRead::Object(s, at + ", state");
            JsonRead::OnlyKeys(so, {"name", "clip", "speed"}, at + ", state");
            AnimatorState state;
            state.name = JsonRead::Text(so, "name", at + ", state");
            // A missing clip and an explicit null both leave the state without a motion.
            // ClipTimeline plays such a state as an empty one-second clip, so its exit times still
            // work.
            if (const auto* clip = so.if_contains("clip"); clip && !clip->is_null())
                state.motion = ReadClip(*clip, at + ", state " + state.name + ", clip");
            state.speed = JsonRead::Float(so, "speed", at, 1.0f);
            controller->AddState(std::move(state));
        }
    }
    controller->SetDefaultState(JsonRead::Text(o, "defaultState", at, ""));
    if (const auto* transitions = JsonRead::OptionalArray(o, "transitions", at)) {
        for (const auto& t : *transitions) {
            const std::string tw = at + ", transition";
            const auto& to = JsonRead::Object(t, tw);
            JsonRead::OnlyKeys(to, {"from", "to", "conditions", "exitTime", "canTransitionToSelf"}, tw);
            AnimatorStateTransition transition;
            transition.from = JsonRead::Text(to, "from", tw);
            // The word "any" is reserved as a source: it sets the flag and the name is cleared, so
            // a state called "any" cannot be named in "from".
            transition.fromAnyState = transition.from == "any";
            if (transition.fromAnyState) transition.from.clear();
            transition.to = JsonRead::Text(to, "to", tw);
            // Presence of the key is what counts, not its value. Writing 0.9 gives true and 0.9;
            // leaving it out gives false, with 1 as a filler in exitTime.
            transition.hasExitTime = to.contains("exitTime");
            transition.exitTime = JsonRead::Float(to, "exitTime", tw, 1.0f);
            transition.canTransitionToSelf = JsonRead::Flag(to, "canTransitionToSelf", tw, false);
            // Without a conditions list the transition is added with none. Conditions keep their
            // written order.
            if (const auto* conditions = JsonRead::OptionalArray(to, "conditions", tw)) {
                for (const auto& c : *conditions) {
                    const auto& co = JsonRead::Object(c, tw + ", condition");
                    JsonRead::OnlyKeys(co, {"mode", "parameter", "threshold"}, tw + ", condition");
                    AnimatorCondition condition;
                    condition.mode = Mode(JsonRead::Text(co, "mode", tw), tw);
                    condition.parameter = JsonRead::Text(co, "parameter", tw);
                    condition.threshold = JsonRead::Float(co, "threshold", tw, 0.0f);
                    transition.conditions.push_back(std::move(condition));
                }
            }
            controller->AddTransition(std::move(transition));
        }
    }
    try {
        // Runs after all parts are in, because transitions refer to states and parameters by name.
        // An invalid_argument from it is reported again through Fail, which adds the controller's
        // location; other exception types pass through unchanged.
        controller->Compile();
    } catch (const std::invalid_argument& e) {
        JsonRead::Fail(at, e.what());
    }
    return controller;
}

}  // namespace engine
