/*
 * Turns bundle bytes into a registry of assets plus a list of their names. A file load schedules
 * the read for the next frame and passes the bytes to LoadFromMemory, which checks the container,
 * parses its JSON and registers the manifest and content. The outcome travels back through a State
 * shared with the request. After Unload the bundle gives out no assets, whether or not its
 * registry is kept.
 */
#include "platform/bundles/AssetBundle.h"

#include <boost/json.hpp>

#include <exception>
#include <stdexcept>

#include "engine/content/ContentCatalog.h"
#include "engine/content/JsonRead.h"
#include "platform/bundles/AssetBundleFile.h"
#include "platform/bundles/AssetBundleManifest.h"
#include "platform/bundles/FileAccess.h"
#include "rx/MainThreadScheduler.h"

namespace platform {

namespace json = boost::json;
using engine::JsonRead;

AssetBundle::AssetBundle(std::string name)
    : engine::Object(std::move(name)), _registry(std::make_unique<engine::ResourceRegistry>()) {}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::string_view bytes, const std::string& where) {
    try {
        const std::string payload = AssetBundleFile::Decode(bytes);
        const json::value data = JsonRead::Parse(payload, where);
        const auto& root = JsonRead::Object(data, where);
        JsonRead::OnlyKeys(root, {"bundle", "content", "manifest"}, where);
        // The constructor is private, which std::make_shared could not reach, hence the plain new.
        std::shared_ptr<AssetBundle> bundle(new AssetBundle(JsonRead::Text(root, "bundle", where)));

        if (const auto* manifest = root.if_contains("manifest")) {
            auto entries = AssetBundleManifest::Read(*manifest);
            AssetBundleManifest check(entries);  // refuse a bad graph now, not at first use
            // The check above took a copy, so the entries are still intact to be moved into the
            // factory. The factory copies them again for each manifest it builds.
            bundle->_registry->RegisterAsset(MANIFEST_ASSET, [entries = std::move(entries)] {
                return std::make_unique<AssetBundleManifest>(entries);
            });
            bundle->_assetNames.emplace_back(MANIFEST_ASSET);
        }
        if (const auto* content = root.if_contains("content")) {
            const auto& c = JsonRead::Object(*content, where + ", content");
            // Names are gathered separately from the registration below, so GetAllAssetNames lists
            // the manifest first, then assets, then prefabs, without building any of them.
            for (const char* list : {"assets", "prefabs"})
                if (const auto* entries = JsonRead::OptionalArray(c, list, where))
                    for (const auto& e : *entries)
                        bundle->_assetNames.push_back(
                            JsonRead::Text(JsonRead::Object(e, where), "path", where + ", " + list));
            engine::ContentCatalog::Register(*content, *bundle->_registry);
        }
        return bundle;
    } catch (const std::exception& e) {
        // Every standard exception from the steps above leaves as a runtime_error, including the
        // invalid_argument of a bad manifest. For a path "a" with a wrong magic the text reads
        // "Can't open asset bundle a: not an asset bundle: wrong magic".
        throw std::runtime_error("Can't open asset bundle " + where + ": " + e.what());
    }
}

AssetBundleCreateRequest AssetBundle::LoadFromFileAsync(std::string path) {
    auto state = std::make_shared<AssetBundleCreateRequest::State>();
    // The lambda shares ownership of the state, so the load can finish even if the caller has
    // dropped its request.
    rx::MainThread().ScheduleNextFrame([state, path = std::move(path)] {
        try {
            std::string bytes;
            try {
                bytes = FileAccess::ReadAll(path);
            } catch (const std::exception& e) {
                throw std::runtime_error(std::string(e.what()) + " " + path);
            }
            state->bundle = LoadFromMemory(bytes, path);
        } catch (const std::exception& e) {
            state->error = e.what();
        }
        // Reached after a failure too, so a caller waiting on isDone() does not wait forever; it
        // then tells the cases apart by the bundle or the error text.
        state->progress = 1.0f;
        state->done = true;
    });
    return AssetBundleCreateRequest(std::move(state));
}

bool AssetBundle::Contains(std::string_view assetName) const {
    return !_unloaded && _registry && _registry->Contains(assetName);
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    _unloaded = true;
    if (unloadAllLoadedObjects) {
        // Destroying the registry is what frees the loaded assets. Otherwise it lives on with the
        // bundle, and the flag alone stops further loads.
        _registry.reset();
    }
}

}  // namespace platform
