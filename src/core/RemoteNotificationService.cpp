/*
 * Provides shared access to the service through FindOrCreateSceneService and _instance.
 */
#include "core/RemoteNotificationService.h"

#include "core/SceneService.h"

RemoteNotificationService& RemoteNotificationService::Instance() {
    return FindOrCreateSceneService(_instance, "RemoteNotificationService");
}
