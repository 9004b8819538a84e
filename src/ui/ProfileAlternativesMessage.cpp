/*
 * Stores itself in `_instance` before the base Awake, so code run there already finds it set.
 */
#include "ui/ProfileAlternativesMessage.h"

void ProfileAlternativesMessage::Awake() {
    _instance = this;
    MessageBoxBase::Awake();
}
