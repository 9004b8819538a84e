/*
 * Gets the shared instance from the scene, creating it when absent.
 */
#include "core/social/SocialSdkService.h"

#include "core/sdk/SceneService.h"

SocialSdkService& SocialSdkService::Instance() {
    return FindOrCreateSceneService(_instance, "SocialSdkService");
}
