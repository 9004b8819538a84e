/*
 * Finds the notifier by scanning components and cross-casting each one, since the interface itself
 * does not derive from Component.
 */
#include "ui/IPointerNotifications.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

IPointerNotifications* IPointerNotifications::Find() {
    for (auto* component : engine::Object::FindObjectsOfType<engine::Component>())
        if (auto* notifications = dynamic_cast<IPointerNotifications*>(component)) return notifications;
    return nullptr;
}
