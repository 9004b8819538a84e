/*
 * Fills a container by walking child positions upward, taking the child that stands there or
 * adding a copy of the template once the starting children are used up. Process by count does this
 * in its own loop, while the list overloads go through TakeOrCopy. Both finish each child the same
 * way: name, activate, then prepare, so the procedure sees a named, active child. HideFrom
 * switches off leftovers instead of destroying them, which lets a later fill reuse them.
 */
#include "ui/binding/GenerateContent.h"

#include <cstdio>
#include <stdexcept>

#include "core/errors/ArgumentException.h"
#include "engine/core/Object.h"

using engine::GameObject;
using engine::Transform;

std::string GenerateContent::IndexName(int index) {
    // Room for the longest int, 11 characters with its sign, and the terminator. The width is a
    // minimum: 7 gives "07", 100 gives "100".
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d", index);
    return buffer;
}

void GenerateContent::Process(Transform& container, int count, const PrepareNumber& prepare, int childIndex) {
    if (count < 0) throw ArgumentException("The count of children cannot be negative.", "count");
    if (childIndex < 0 || childIndex >= container.childCount())
        throw ArgumentException("The container " + container.name() + " has no template child at " +
                                    std::to_string(childIndex) + ".",
                                "childIndex");
    const engine::Ref<const GameObject> templateObject = container.GetChild(childIndex)->gameObject();
    const int c = container.childCount();
    for (int i = 0; i < count; ++i) {
        // With 3 children and childIndex 1, i = 0 and 1 take the children at 1 and 2; i = 2
        // exceeds 3 - 1 - 1 and makes a copy.
        Transform* child = i > c - 1 - childIndex
                               ? GameObject::Instantiate(&*templateObject, &container)->transform()
                               : container.GetChild(childIndex + i);
        child->gameObject()->SetName(IndexName(i));
        child->gameObject()->SetActive(true);
        if (prepare) prepare(child, i);
    }
    // A count of 0 hides the template child too.
    HideFrom(container, childIndex + count);
}

int GenerateContent::Compact(Transform& container) {
    int k = 0;
    const int children = container.childCount();
    // A hidden child moves to the back without advancing k, so turn bounds the loop to one look
    // per child; k alone would circle forever among hidden ones. For shown, hidden, shown, the
    // second goes last and the result is 2.
    for (int turn = 0; turn < children && k < container.childCount(); ++turn) {
        Transform* child = container.GetChild(k);
        if (child->gameObject()->activeSelf())
            ++k;
        else
            child->SetAsLastSibling();
    }
    return k;
}

Transform* GenerateContent::TakeOrCopy(Transform& container,
                                       const engine::Ref<const GameObject>& templateObject, int position,
                                       int c) {
    Transform* child = position > c - 1 ? GameObject::Instantiate(&*templateObject, &container)->transform()
                                        : container.GetChild(position);
    child->gameObject()->SetName(IndexName(position));
    child->gameObject()->SetActive(true);
    return child;
}

void GenerateContent::HideFrom(Transform& container, int position) {
    for (int i = position; i < container.childCount(); ++i)
        container.GetChild(i)->gameObject()->SetActive(false);
}

void GenerateContent::SeedFromTemplate(Transform& container, const GameObject* templateObject, bool hide) {
    // A null template leaves an empty container empty, and the fill that follows then throws
    // through ThrowNoChildren.
    if (container.childCount() != 0 || !templateObject) return;
    GameObject* copy = GameObject::Instantiate(templateObject, &container);
    copy->SetName(IndexName(0));
    if (hide) copy->SetActive(false);
}

void GenerateContent::ThrowNoChildren() {
    throw std::out_of_range("No Transform childs");
}
