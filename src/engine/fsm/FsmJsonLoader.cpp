/*
 * Turns a JSON description into a ready machine in one pass from the top down: variables, global
 * transitions, then each state with its actions and transitions. References by name, to states and
 * variables, are only stored on the way and are resolved by the Initialize call at the end, so the
 * data may name things before they are defined. A location text grows with each level and goes
 * into the error messages.
 */
#include "engine/fsm/FsmJsonLoader.h"

#include "engine/content/JsonRead.h"
#include "engine/fsm/FsmJsonParameterReader.h"
#include "engine/fsm/FsmJsonValues.h"

namespace engine {

namespace json = boost::json;

namespace {

// Serves both the machine's global transitions and a state's own; the callback decides where each
// pair goes. A null list means the key was left out.
template <class Add>
void ReadTransitions(const json::array* list, const std::string& where, Add add) {
    if (!list) return;
    for (const auto& t : *list) {
        const auto& o = JsonRead::Object(t, where + ", transition");
        JsonRead::OnlyKeys(o, {"event", "to"}, where + ", transition");
        add(JsonRead::Text(o, "event", where + ", transition"),
            JsonRead::Text(o, "to", where + ", transition"));
    }
}

void ReadVariables(Fsm& fsm, const json::array* list, const FsmLoadContext& context,
                   const std::string& where) {
    if (!list) return;
    for (const auto& entry : *list) {
        const auto& o = JsonRead::Object(entry, where + ", variable");
        JsonRead::OnlyKeys(o, {"name", "type", "value", "elementType"}, where + ", variable");
        const std::string name = JsonRead::Text(o, "name", where + ", variable");
        const std::string at = where + ", variable " + name;
        const auto type = FsmJsonValues::ParseType(JsonRead::Text(o, "type", at), at);
        // Matters for arrays only; ReadLiteral does not look at it for the other kinds. Scene
        // objects are also the default element type of FsmArrayValue.
        auto elementType = FsmVariableType::GameObject;
        if (o.contains("elementType"))
            elementType = FsmJsonValues::ParseType(JsonRead::Text(o, "elementType", at), at);
        FsmAnyValue value;
        // A missing value and an explicit null mean the same: the variable starts with the empty
        // value of its type. An array declared with only a name and an elementType therefore takes
        // the else branch.
        if (const auto* v = o.if_contains("value"); v && !v->is_null()) {
            value = FsmJsonValues::ReadLiteral(type, *v, context, at, elementType);
        } else {
            value = FsmEmptyValue(type, elementType);
        }
        fsm.Variables().Declare(name, std::move(value));
    }
}

}  // namespace

std::unique_ptr<Fsm> FsmJsonLoader::Load(const json::value& data, const FsmLoadContext& context) {
    const auto& root = JsonRead::Object(data, "machine");
    JsonRead::OnlyKeys(root, {"name", "startState", "variables", "globalTransitions", "states"}, "machine");
    // Prefix of every later location, for example "machine troll_boss_actions, state Idle, action
    // GetEventInfo".
    const std::string where = "machine " + JsonRead::Text(root, "name", "machine", "");
    auto fsm = std::make_unique<Fsm>(JsonRead::Text(root, "name", where, ""));
    fsm->SetStartState(JsonRead::Text(root, "startState", where, ""));
    ReadVariables(*fsm, JsonRead::OptionalArray(root, "variables", where), context, where);
    // The target states do not exist yet at this point, so the names cannot be checked until
    // Initialize.
    ReadTransitions(
        JsonRead::OptionalArray(root, "globalTransitions", where), where,
        [&](std::string e, std::string to) { fsm->AddGlobalTransition(std::move(e), std::move(to)); });
    if (const auto* states = JsonRead::OptionalArray(root, "states", where)) {
        for (const auto& s : *states) {
            const auto& so = JsonRead::Object(s, where + ", state");
            JsonRead::OnlyKeys(so, {"name", "actions", "transitions"}, where + ", state");
            const std::string stateWhere = where + ", state " + JsonRead::Text(so, "name", where + ", state");
            // The reference stays usable while actions and transitions are added below, since the
            // machine holds its states through unique_ptr.
            auto& state = fsm->AddState(JsonRead::Text(so, "name", stateWhere));
            if (const auto* actions = JsonRead::OptionalArray(so, "actions", stateWhere)) {
                for (const auto& a : *actions) {
                    const auto& ao = JsonRead::Object(a, stateWhere + ", action");
                    JsonRead::OnlyKeys(ao, {"type", "params"}, stateWhere + ", action");
                    const std::string type = JsonRead::Text(ao, "type", stateWhere + ", action");
                    const std::string actionWhere = stateWhere + ", action " + type;
                    // Create would throw for an unknown name too, but its message would not say
                    // which state the action is in.
                    if (!context.registry->Contains(type))
                        JsonRead::Fail(actionWhere, "no action type of that name is registered");
                    auto action = context.registry->Create(type);
                    // Without "params" the action keeps the defaults that Create set through
                    // Reset.
                    if (const auto* params = ao.if_contains("params")) {
                        FsmJsonParameterReader reader(JsonRead::Object(*params, actionWhere), context,
                                                      actionWhere);
                        action->VisitParameters(reader);
                        // Must follow VisitParameters: only then has each field the action offers
                        // had its chance to claim its key.
                        reader.Finish();
                    }
                    state.AddAction(std::move(action));
                }
            }
            ReadTransitions(
                JsonRead::OptionalArray(so, "transitions", stateWhere), stateWhere,
                [&](std::string e, std::string to) { state.AddTransition(std::move(e), std::move(to)); });
        }
    }
    // Has to come last, when all states and variables are known. If it throws, the unique_ptr
    // destroys the half-built machine.
    fsm->Initialize();
    return fsm;
}

// The parsed value is a temporary that lives until Load returns, which is long enough for the
// references Load takes into it.
std::unique_ptr<Fsm> FsmJsonLoader::Parse(std::string_view text, const FsmLoadContext& context) {
    return Load(JsonRead::Parse(text, "machine"), context);
}

}  // namespace engine
