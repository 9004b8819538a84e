/*
 * Reports the object references a machine holds to the engine's visitor, variables first and then
 * action literals. Walk reads variable values directly; for actions it passes an adapter to
 * VisitParameters, which picks a branch by the parameter's static type and forwards references.
 * Each one is passed in place rather than as a temporary, so the visitor can repoint what the
 * machine holds.
 */
#include "engine/fsm/FsmReferenceWalker.h"

#include <string>
#include <type_traits>

#include "engine/fsm/FsmParameterVisitor.h"

namespace engine {

namespace {

class LiteralReferences : public FsmParameterVisitor {
public:
    explicit LiteralReferences(Visitor& visitor) : _visitor(visitor) {}

    void Parameter(std::string_view field, FsmParameterRef parameter) override {
        std::visit(
            [&](auto p) {
                using P = std::remove_pointer_t<decltype(p)>;
                if constexpr (std::is_same_v<P, FsmGameObject> || std::is_same_v<P, FsmObject>) {
                    Literal(field, *p);
                } else if constexpr (std::is_same_v<P, FsmOwnerDefault>) {
                    Literal(field, p->GameObjectParameter());
                } else if constexpr (std::is_same_v<P, std::vector<FsmGameObject>>) {
                    for (auto& v : *p) Literal(field, v);
                } else if constexpr (std::is_same_v<P, std::vector<FsmVar>>) {
                    for (auto& v : *p) std::visit([&](auto& typed) { Literal(field, typed); }, v);
                }
            },
            parameter);
    }

private:
    template <class T>
    void Literal(std::string_view field, FsmValue<T>& value) {
        // For other kinds the body is empty, which lets the FsmVar visit above call this for every
        // alternative.
        if constexpr (std::is_same_v<T, Ref<GameObject>> || std::is_same_v<T, Ref<Object>>) {
            // Null for a bound parameter: its reference lives in the variable, which Walk has
            // already reported, so it is not listed twice here.
            if (auto* ref = value.Literal()) _visitor.Reference(field, *ref);
        }
    }

    Visitor& _visitor;
};

// A float variable reports nothing; an array holding three scene objects reports three times under
// the variable's one name.
void WalkValue(const std::string& name, FsmAnyValue& value, Visitor& visitor) {
    if (auto* go = std::get_if<Ref<GameObject>>(&value)) return visitor.Reference(name, *go);
    if (auto* asset = std::get_if<Ref<Object>>(&value)) return visitor.Reference(name, *asset);
    if (auto* array = std::get_if<FsmArrayValue>(&value)) {
        for (auto& element : array->Values()) {
            if (auto* e = std::get_if<Ref<GameObject>>(&element)) visitor.Reference(name, *e);
            if (auto* e = std::get_if<Ref<Object>>(&element)) visitor.Reference(name, *e);
        }
    }
}

}  // namespace

void FsmReferenceWalker::Walk(Fsm& fsm, Visitor& visitor) {
    auto& variables = fsm.Variables();
    for (std::size_t i = 0; i < variables.Count(); ++i)
        WalkValue(variables.NameAt(i), variables.ValueAt(i), visitor);
    LiteralReferences literals(visitor);
    for (const auto& state : fsm.States())
        for (const auto& action : state->Actions()) action->VisitParameters(literals);
}

}  // namespace engine
