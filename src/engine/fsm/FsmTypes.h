#pragma once

#include <string>
#include <variant>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/fsm/FsmArrayValue.h"
#include "engine/fsm/FsmValue.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

// Action parameters, one per variable kind. An FsmObject holds an asset; the action that
// takes it checks the asset's type.
using FsmString = FsmValue<std::string>;
using FsmFloat = FsmValue<float>;
using FsmInt = FsmValue<int>;
using FsmBool = FsmValue<bool>;
using FsmColor = FsmValue<Color>;
using FsmVector3 = FsmValue<Vector3>;
using FsmGameObject = FsmValue<Ref<GameObject>>;
using FsmObject = FsmValue<Ref<Object>>;
using FsmArray = FsmValue<FsmArrayValue>;

// A parameter of any kind, for actions that take a list of mixed values.
using FsmVar = std::variant<FsmString, FsmFloat, FsmInt, FsmBool, FsmColor, FsmVector3, FsmGameObject,
                            FsmObject, FsmArray>;

// A machine variable's value; the alternatives follow FsmVariableType.
using FsmAnyValue =
    std::variant<std::string, float, int, bool, Color, Vector3, Ref<GameObject>, Ref<Object>, FsmArrayValue>;

inline FsmVariableType TypeOf(const FsmAnyValue& value) {
    return static_cast<FsmVariableType>(value.index());
}

// The empty value of a kind (an array of `elementType` for arrays).
inline FsmAnyValue FsmEmptyValue(FsmVariableType type,
                                 FsmVariableType elementType = FsmVariableType::GameObject) {
    switch (type) {
        case FsmVariableType::String:
            return std::string();
        case FsmVariableType::Float:
            return 0.0f;
        case FsmVariableType::Int:
            return 0;
        case FsmVariableType::Bool:
            return false;
        case FsmVariableType::Color:
            return Color();
        case FsmVariableType::Vector3:
            return Vector3();
        case FsmVariableType::GameObject:
            return Ref<GameObject>();
        case FsmVariableType::Object:
            return Ref<Object>();
        case FsmVariableType::Array:
            return FsmArrayValue(elementType);
    }
    return std::string();
}

}  // namespace engine
