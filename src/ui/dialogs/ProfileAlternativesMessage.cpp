/*
 * Registers this box as the current instance, then hides it.
 */
#include "ui/dialogs/ProfileAlternativesMessage.h"

void ProfileAlternativesMessage::Awake() {
    _instance = this;
    MessageBoxBase::Awake();
}
