/*
 * Each enabling moves the transform last, where UI siblings draw on top.
 */
#include "ui/windows/SetLastSiblingOnEnable.h"

#include "engine/core/Transform.h"

void SetLastSiblingOnEnable::OnEnable() {
    transform()->SetAsLastSibling();
}
