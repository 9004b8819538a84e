#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

// Fills a container with one child per item, child 0 being the template: children are
// reused in order, copies of the template added when they run out, each named after its
// position in two digits ("00", "01" ... "100") and handed to a prepare procedure. Binds
// no models and keeps no links (see CollectionInstantiator for that).
class GenerateContent {
public:
    template <class T>
    using Prepare = std::type_identity_t<std::function<void(engine::Transform*, const T&)>>;
    using PrepareNumber = std::function<void(engine::Transform*, int)>;

    // From position 0 on; the children left over are hidden. Null items hide every child.
    template <class T>
    static void Process(engine::Transform& container, const std::vector<T>* items, Prepare<T> prepare) {
        Process<T>(container, items, false, prepare);
    }

    // As above; an empty container first gets one copy of the template, named "00" and in
    // the template's own active state.
    template <class T>
    static void Process(engine::Transform& container, const engine::GameObject* templateObject,
                        const std::vector<T>* items, Prepare<T> prepare) {
        SeedFromTemplate(container, templateObject, false);
        Process<T>(container, items, false, prepare);
    }

    // After the children that are shown (moved to the front in their order); hidden
    // children are reused first, nothing is hidden.
    template <class T>
    static void ProcessAppend(engine::Transform& container, const std::vector<T>* items, Prepare<T> prepare) {
        Process<T>(container, items, true, prepare);
    }

    // As above; an empty container first gets one hidden copy of the template, named "00".
    template <class T>
    static void ProcessAppend(engine::Transform& container, const engine::GameObject* templateObject,
                              const std::vector<T>* items, Prepare<T> prepare) {
        SeedFromTemplate(container, templateObject, true);
        Process<T>(container, items, true, prepare);
    }

    // `count` children from position `childIndex` on, the child there being the template;
    // the children before it are not touched, those after the last used are hidden.
    static void Process(engine::Transform& container, int count, const PrepareNumber& prepare,
                        int childIndex = 0);

private:
    template <class T>
    static void Process(engine::Transform& container, const std::vector<T>* items, bool isAppend,
                        const Prepare<T>& prepare) {
        if (container.childCount() == 0) ThrowNoChildren();
        // A prepare procedure may destroy it; a copy of a gone template is refused, not read.
        const engine::Ref<const engine::GameObject> templateObject = container.GetChild(0)->gameObject();
        const int c = container.childCount();
        int p = isAppend ? Compact(container) : 0;
        if (items) {
            for (const T& item : *items) {
                engine::Transform* child = TakeOrCopy(container, templateObject, p, c);
                if (prepare) prepare(child, item);
                ++p;
            }
        }
        if (!isAppend) HideFrom(container, p);
    }

    // Moves the hidden children behind the shown ones (keeping both orders); returns the
    // number of shown children.
    static int Compact(engine::Transform& container);
    // The child at `position`, or a new copy of the template when position is beyond the c
    // children there were at the start; named and shown.
    static engine::Transform* TakeOrCopy(engine::Transform& container,
                                         const engine::Ref<const engine::GameObject>& templateObject,
                                         int position, int c);
    static void HideFrom(engine::Transform& container, int position);
    static void SeedFromTemplate(engine::Transform& container, const engine::GameObject* templateObject,
                                 bool hide);
    [[noreturn]] static void ThrowNoChildren();

public:
    // A position as a child name: at least two digits.
    static std::string IndexName(int index);
};
