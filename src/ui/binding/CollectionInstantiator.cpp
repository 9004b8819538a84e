/*
 * Holds the non-template parts of the one-shot operations: showing an object and raising the two
 * argument errors.
 */
#include "ui/binding/CollectionInstantiator.h"

void CollectionInstantiator<>::Show(engine::GameObject& object) {
    // An object under a hidden parent also gets the call, but it stays unseen until the parent is
    // shown.
    if (!object.activeInHierarchy()) object.SetActive(true);
}

void CollectionInstantiator<>::ThrowEmptyContainer(const engine::Transform& container) {
    throw ArgumentException("Container " + container.name() + " is empty. Need at least one child element.");
}

void CollectionInstantiator<>::ThrowMissingView(const engine::Transform& child) {
    throw ArgumentException("Child " + child.name() + " of the container carries no view of the bound type.");
}
