/*
 * Turns the bound parameters into one std::any and delivers it as a message to the chosen
 * behaviours of the target. OnEnter and OnUpdate both go through Call, which resolves the target,
 * the names and the arguments afresh, so changed variables count from the next call on.
 */
#include "engine/fsm/actions/CallMethodAction.h"

#include <type_traits>

#include "engine/content/ComponentTypes.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/fsm/Fsm.h"

namespace engine {

void CallMethodAction::Reset() {
    gameObject = FsmOwnerDefault::Owner();
    behaviour = {};
    methodName = {};
    parameters.clear();
    everyFrame = false;
}

void CallMethodAction::OnEnter() {
    Call();
    if (!everyFrame.Value()) Finish();
}

void CallMethodAction::OnUpdate() {
    Call();
}

// Ref handles are unwrapped to raw pointers, so a handler must any_cast to GameObject* or Object*;
// other types are passed as their plain value.
std::any CallMethodAction::ToArgument(const FsmVar& value) {
    return std::visit(
        [](const auto& p) -> std::any {
            using T = typename std::decay_t<decltype(p)>::ValueType;
            if constexpr (std::is_same_v<T, Ref<GameObject>> || std::is_same_v<T, Ref<Object>>)
                return p.Value().Get();
            else
                return p.Value();
        },
        value);
}

void CallMethodAction::Call() {
    GameObject* target = gameObject.Resolve(Machine());
    // Leaves without a warning; OnEnter still finishes afterwards unless everyFrame is set.
    if (!target || methodName.Value().empty()) return;
    std::any argument;
    // Parameters 3 and "a" arrive as a vector of two anys, while 3 alone arrives as the bare
    // value, not as a vector of one.
    if (parameters.size() == 1) {
        argument = ToArgument(parameters[0]);
    } else if (parameters.size() > 1) {
        std::vector<std::any> values;
        for (const auto& p : parameters) values.push_back(ToArgument(p));
        argument = std::move(values);
    }
    // Copies: a handler may rewrite the variables these are bound to.
    const std::string method = methodName.Value();
    const std::string wanted = behaviour.Value();
    // Handles are collected before the first call, because a handler may destroy components; the
    // loop below skips those that are gone.
    std::vector<Ref<MonoBehaviour>> receivers;
    for (const auto& c : target->components()) {
        auto* mono = dynamic_cast<MonoBehaviour*>(c.get());
        if (!mono) continue;
        if (!wanted.empty() && ComponentTypes::Global().NameOf(*mono) != wanted) continue;
        receivers.emplace_back(mono);
    }
    bool handled = false;
    // ReceiveMessage stands left of the ||, so receivers after the first success are still called.
    for (auto& r : receivers)
        if (r) handled = r->ReceiveMessage(method, argument) || handled;
    if (!handled)
        LogWarning("no method '" + method + "'" + (wanted.empty() ? "" : " on " + wanted) + " of " +
                   target->name());
}

void CallMethodAction::VisitParameters(FsmParameterVisitor& v) {
    v("gameObject", gameObject);
    v("behaviour", behaviour);
    v("methodName", methodName);
    v("parameters", parameters);
    v("everyFrame", everyFrame);
}

}  // namespace engine
