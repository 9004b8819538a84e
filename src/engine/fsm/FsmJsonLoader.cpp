#include "engine/fsm/FsmJsonLoader.h"

#include <initializer_list>

#include "engine/fsm/FsmJsonParameterReader.h"
#include "engine/fsm/FsmJsonValues.h"

namespace engine {

namespace json = boost::json;

namespace {

const json::object& ObjectOf(const json::value& v, const std::string& where) {
    if (!v.is_object()) FsmJsonValues::Fail(where, "an object is needed");
    return v.get_object();
}

void OnlyKeys(const json::object& o, std::initializer_list<std::string_view> keys, const std::string& where) {
    for (const auto& [key, value] : o) {
        bool known = false;
        for (auto k : keys) known = known || k == key;
        if (!known) FsmJsonValues::Fail(where, "unknown key '" + std::string(key) + "'");
    }
}

std::string Text(const json::object& o, std::string_view key, const std::string& where,
                 bool required = true) {
    const auto* v = o.if_contains(key);
    if (!v) {
        if (required) FsmJsonValues::Fail(where, "\"" + std::string(key) + "\" is missing");
        return {};
    }
    if (!v->is_string()) FsmJsonValues::Fail(where, "\"" + std::string(key) + "\" must be a text");
    return std::string(v->get_string());
}

const json::array* ArrayOf(const json::object& o, std::string_view key, const std::string& where) {
    const auto* v = o.if_contains(key);
    if (!v) return nullptr;
    if (!v->is_array()) FsmJsonValues::Fail(where, "\"" + std::string(key) + "\" must be an array");
    return &v->get_array();
}

template <class Add>
void ReadTransitions(const json::array* list, const std::string& where, Add add) {
    if (!list) return;
    for (const auto& t : *list) {
        const auto& o = ObjectOf(t, where + ", transition");
        OnlyKeys(o, {"event", "to"}, where + ", transition");
        add(Text(o, "event", where + ", transition"), Text(o, "to", where + ", transition"));
    }
}

void ReadVariables(Fsm& fsm, const json::array* list, const FsmLoadContext& context,
                   const std::string& where) {
    if (!list) return;
    for (const auto& entry : *list) {
        const auto& o = ObjectOf(entry, where + ", variable");
        OnlyKeys(o, {"name", "type", "value", "elementType"}, where + ", variable");
        const std::string name = Text(o, "name", where + ", variable");
        const std::string at = where + ", variable " + name;
        const auto type = FsmJsonValues::ParseType(Text(o, "type", at), at);
        auto elementType = FsmVariableType::GameObject;
        if (o.contains("elementType")) elementType = FsmJsonValues::ParseType(Text(o, "elementType", at), at);
        FsmAnyValue value;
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
    const auto& root = ObjectOf(data, "machine");
    OnlyKeys(root, {"name", "startState", "variables", "globalTransitions", "states"}, "machine");
    const std::string where = "machine " + Text(root, "name", "machine", false);
    auto fsm = std::make_unique<Fsm>(Text(root, "name", where, false));
    fsm->SetStartState(Text(root, "startState", where, false));
    ReadVariables(*fsm, ArrayOf(root, "variables", where), context, where);
    ReadTransitions(ArrayOf(root, "globalTransitions", where), where, [&](std::string e, std::string to) {
        fsm->AddGlobalTransition(std::move(e), std::move(to));
    });
    if (const auto* states = ArrayOf(root, "states", where)) {
        for (const auto& s : *states) {
            const auto& so = ObjectOf(s, where + ", state");
            OnlyKeys(so, {"name", "actions", "transitions"}, where + ", state");
            const std::string stateWhere = where + ", state " + Text(so, "name", where + ", state");
            auto& state = fsm->AddState(Text(so, "name", stateWhere));
            if (const auto* actions = ArrayOf(so, "actions", stateWhere)) {
                for (const auto& a : *actions) {
                    const auto& ao = ObjectOf(a, stateWhere + ", action");
                    OnlyKeys(ao, {"type", "params"}, stateWhere + ", action");
                    const std::string type = Text(ao, "type", stateWhere + ", action");
                    const std::string actionWhere = stateWhere + ", action " + type;
                    if (!context.registry->Contains(type))
                        FsmJsonValues::Fail(actionWhere, "no action type of that name is registered");
                    auto action = context.registry->Create(type);
                    if (const auto* params = ao.if_contains("params")) {
                        FsmJsonParameterReader reader(ObjectOf(*params, actionWhere), context, actionWhere);
                        action->VisitParameters(reader);
                        reader.Finish();
                    }
                    state.AddAction(std::move(action));
                }
            }
            ReadTransitions(
                ArrayOf(so, "transitions", stateWhere), stateWhere,
                [&](std::string e, std::string to) { state.AddTransition(std::move(e), std::move(to)); });
        }
    }
    fsm->Initialize();
    return fsm;
}

std::unique_ptr<Fsm> FsmJsonLoader::Parse(std::string_view text, const FsmLoadContext& context) {
    boost::system::error_code error;
    json::value data = json::parse(text, error);
    if (error) FsmJsonValues::Fail("machine", "not JSON: " + error.message());
    return Load(data, context);
}

}  // namespace engine
