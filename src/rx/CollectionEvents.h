#pragma once

namespace rx {

// The change records of a ReactiveCollection; indices are positions in the collection.

template <class T>
struct CollectionAddEvent {
    int Index;
    T Value;
};

template <class T>
struct CollectionRemoveEvent {
    int Index;
    T Value;
};

template <class T>
struct CollectionReplaceEvent {
    int Index;
    T OldValue;
    T NewValue;
};

template <class T>
struct CollectionMoveEvent {
    int OldIndex;
    int NewIndex;
    T Value;
};

}  // namespace rx
