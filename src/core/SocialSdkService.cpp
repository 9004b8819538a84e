/*
 * Provides shared access to the service through FindOrCreateSceneService and _instance.
 */
#include "core/SocialSdkService.h"

#include "core/SceneService.h"

SocialSdkService& SocialSdkService::Instance() {
    return FindOrCreateSceneService(_instance, "SocialSdkService");
}
