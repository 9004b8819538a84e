#pragma once

#include <stdexcept>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

// Makes an interface object from a template and stretches it over a parent (or over the
// default canvas): last among the parent's children, anchored to its corners, the
// template's size offsets kept. The copy is the caller's to keep or destroy.
class FullscreenCreator {
public:
    template <class T>
    requires std::is_base_of_v<engine::Component, T>
    static T* Create(const T* original, engine::Transform* parent = nullptr) {
        if (!original) throw std::invalid_argument("FullscreenCreator: the template is null");
        return Place(*original->gameObject(), parent)->template GetComponent<T>();
    }

    // A scene object as the template; the copy's component of type T (null when it has none).
    template <class T>
    static T* Create(const engine::GameObject* original, engine::Transform* parent = nullptr) {
        if (!original) throw std::invalid_argument("FullscreenCreator: the template is null");
        return Place(*original, parent)->template GetComponent<T>();
    }

private:
    // std::invalid_argument when the template's root is not an interface rectangle,
    // std::logic_error without a parent and without a default canvas; nothing is copied then.
    static engine::GameObject* Place(const engine::GameObject& original, engine::Transform* parent);
};
