/*
 * Passes the shared `_instance` to the scene-service helper on each call.
 */
#include "core/notifications/LocalNotificationService.h"

#include "core/sdk/SceneService.h"

LocalNotificationService& LocalNotificationService::Instance() {
    return FindOrCreateSceneService(_instance, "LocalNotificationService");
}
