/*
 * Fetches the version asset through a cached handle; while that handle is empty, each call tries
 * the load again.
 */
#include "ui/build/KestromVersion.h"

#include "engine/core/Resources.h"

engine::Ref<KestromVersion> KestromVersion::_instance;

KestromVersion* KestromVersion::Instance() {
    if (!_instance) _instance = engine::Resources::Load<KestromVersion>(KESTROM_VERSION_PATH);
    return _instance.Get();
}
