#pragma once

#include <string_view>
#include <variant>
#include <vector>

#include "engine/fsm/FsmEvent.h"
#include "engine/fsm/FsmOwnerDefault.h"
#include "engine/fsm/FsmTypes.h"

namespace engine {

// A pointer to one action parameter, of any kind an action may have. An object set
// directly on an action (never bound to a variable) is an FsmObject or FsmGameObject
// literal, so copies of the machine remap it like any other reference.
using FsmParameterRef =
    std::variant<FsmString*, FsmFloat*, FsmInt*, FsmBool*, FsmColor*, FsmVector3*, FsmGameObject*, FsmObject*,
                 FsmArray*, FsmEvent*, FsmOwnerDefault*, std::vector<FsmGameObject>*, std::vector<FsmVar>*>;

// Walks an action's parameters by field name (FsmStateAction::VisitParameters):
//
//     void VisitParameters(FsmParameterVisitor& v) override {
//         v("Id", Id);
//         v("Targets", Targets);
//     }
class FsmParameterVisitor {
public:
    virtual ~FsmParameterVisitor() = default;

    template <class T>
    void operator()(std::string_view field, T& parameter) {
        Parameter(field, FsmParameterRef(&parameter));
    }

    virtual void Parameter(std::string_view field, FsmParameterRef parameter) = 0;
};

}  // namespace engine
