#pragma once

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/fsm/FsmVariableType.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

using FsmElement = std::variant<std::string, float, int, bool, Color, Vector3, Ref<GameObject>, Ref<Object>>;

// The value of an array variable: elements of one kind (scene objects unless declared
// otherwise).
class FsmArrayValue {
public:
    FsmArrayValue() = default;
    explicit FsmArrayValue(FsmVariableType elementType) : _elementType(elementType) {}

    FsmVariableType ElementType() const { return _elementType; }
    std::size_t Length() const { return _values.size(); }
    const std::vector<FsmElement>& Values() const { return _values; }
    std::vector<FsmElement>& Values() { return _values; }

    // Replaces the elements by these scene objects (null entries stay empty references).
    void SetGameObjects(const std::vector<GameObject*>& objects);
    // The scene object at `index`; null when out of range, not an object or destroyed.
    GameObject* GameObjectAt(std::size_t index) const;

private:
    FsmVariableType _elementType = FsmVariableType::GameObject;
    std::vector<FsmElement> _values;
};

}  // namespace engine
