/*
 * Looks the service up through the scene-service helper, with `_instance` as its holder.
 */
#include "core/notifications/RemoteNotificationService.h"

#include "core/sdk/SceneService.h"

RemoteNotificationService& RemoteNotificationService::Instance() {
    return FindOrCreateSceneService(_instance, "RemoteNotificationService");
}
