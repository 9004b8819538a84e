#pragma once

namespace rx {

// The change records of a ReactiveDictionary.

template <class K, class V>
struct DictionaryAddEvent {
    K Key;
    V Value;
};

template <class K, class V>
struct DictionaryRemoveEvent {
    K Key;
    V Value;
};

template <class K, class V>
struct DictionaryReplaceEvent {
    K Key;
    V OldValue;
    V NewValue;
};

}  // namespace rx
