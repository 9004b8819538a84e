/*
 * Copies the settings out of the loaded resource, so callers may change theirs.
 */
#include "net/ServerSettingsFile.h"

#include "engine/core/Resources.h"

ServerSettings ServerSettingsFile::Load() {
    if (const auto* file = engine::Resources::Load<ServerSettingsFile>(RESOURCE_PATH)) return file->Settings;
    return ServerSettings();
}
