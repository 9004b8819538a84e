/*
 * Parses the JSON resource into a local manifest and copies it to the static member only at the
 * end, so a failed read replaces an earlier good one with an empty manifest.
 */
#include "ui/build/KestromBuildManifest.h"

#include <boost/json/parse.hpp>

#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "engine/core/TextAsset.h"
#include "net/api/RecordJsonConversion.h"

KESTROM_RECORD_CONVERSIONS(KestromBuildManifest::Fields)

KestromBuildManifest KestromBuildManifest::_instance;

KestromBuildManifest KestromBuildManifest::Instance() {
    KestromBuildManifest manifest;
    if (const auto* text = engine::Resources::Load<engine::TextAsset>(METADATA_PATH)) {
        try {
            // Malformed text makes parse throw, which leads to the handler below.
            manifest._fields = RecordJson::FromJson<Fields>(boost::json::parse(text->text()));
        } catch (const std::exception& e) {
            engine::Debug::LogException(e);
            manifest = KestromBuildManifest();
        }
    }
    _instance = manifest;
    return _instance;
}
