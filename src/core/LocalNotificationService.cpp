/*
 * Provides shared access to the service through FindOrCreateSceneService and _instance.
 */
#include "core/LocalNotificationService.h"

#include "core/SceneService.h"

LocalNotificationService& LocalNotificationService::Instance() {
    return FindOrCreateSceneService(_instance, "LocalNotificationService");
}
