/*
 * Works in two phases: it loads and checks every bundle source below the content folder, then
 * writes the outputs. Sources gather in a map keyed by bundle name and are put in dependency
 * order, and that order drives the manifest, the catalogue and the bundle writes. The checks on
 * names, dependencies and asset keys come before the first WriteAll, so a new check belongs there
 * too.
 */
#include "platform/bundles/BundlePacker.h"

#include <boost/json.hpp>

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>

#include "engine/content/JsonRead.h"
#include "platform/bundles/AssetBundle.h"
#include "platform/bundles/AssetBundleFile.h"
#include "platform/bundles/AssetBundleManifest.h"
#include "platform/bundles/BundleName.h"
#include "platform/bundles/FileAccess.h"

namespace platform {

namespace fs = std::filesystem;
namespace json = boost::json;
using engine::JsonRead;

namespace {

// One parsed source file. Its dependencies are lifted out of the JSON, so `content` keeps just
// what goes into the bundle itself.
struct Source {
    std::string name;
    std::string file;
    std::vector<std::string> dependencies;
    json::object content;
};

// Dependencies first; among the ready ones, by name, so the order is the same every time.
std::vector<const Source*> DependencyOrder(const std::map<std::string, Source>& sources) {
    // These point into the map's values, so the map must outlive the result and keep its elements.
    std::vector<const Source*> order;
    std::set<std::string> placed;
    while (order.size() < sources.size()) {
        bool progressed = false;
        // A bundle placed in this pass already counts for later names in the same pass. With a
        // needing b, b needing nothing and c needing b, the first pass places b and c and the
        // second places a, giving b, c, a.
        for (const auto& [name, source] : sources) {
            if (placed.contains(name)) continue;
            const bool ready = std::all_of(source.dependencies.begin(), source.dependencies.end(),
                                           [&](const std::string& d) { return placed.contains(d); });
            if (!ready) continue;
            order.push_back(&source);
            placed.insert(name);
            progressed = true;
        }
        // A whole pass without progress means each remaining bundle waits for another remaining
        // one. The list also names bundles that merely depend on a cycle. Unknown names must be
        // ruled out by the caller, or they would be reported here as circular.
        if (!progressed) {
            std::string stuck;
            for (const auto& [name, source] : sources)
                if (!placed.contains(name)) stuck += (stuck.empty() ? "" : ", ") + name;
            throw std::runtime_error("Circular bundle dependencies among: " + stuck);
        }
    }
    return order;
}

}  // namespace

BundlePacker::Result BundlePacker::Pack(const fs::path& contentFolder, const fs::path& outputFolder,
                                        const fs::path& catalogueFile) {
    if (!fs::is_directory(contentFolder))
        throw std::runtime_error("No content folder " + contentFolder.string());

    std::map<std::string, Source> sources;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(contentFolder))
        if (entry.is_regular_file() && entry.path().filename().string().ends_with(BUNDLE_SUFFIX))
            files.push_back(entry.path());
    // Directory iteration has no fixed order; sorting makes the first fault reported the same on
    // each run.
    std::sort(files.begin(), files.end());

    for (const auto& file : files) {
        std::string relative = fs::relative(file, contentFolder).generic_string();
        Source source;
        // For example "ui/menu.bundle.json" loses its last 12 characters and becomes "ui/menu".
        source.name = relative.substr(0, relative.size() - std::string_view(BUNDLE_SUFFIX).size());
        source.file = file.string();
        BundleName::Require(source.name, source.file);
        // Bundles are written after the manifest to the same folder, so one with this name would
        // overwrite it.
        if (source.name == AssetBundle::MANIFEST_BUNDLE)
            throw std::invalid_argument(source.file + ": the name \"AssetBundles\" is the manifest's");
        const json::value data = JsonRead::Parse(FileAccess::ReadAll(file), source.file);
        source.content = JsonRead::Object(data, source.file);
        if (auto* deps = source.content.if_contains("dependencies")) {
            for (const auto& d : JsonRead::Array(*deps, source.file + ", dependencies")) {
                if (!d.is_string()) JsonRead::Fail(source.file, "a dependency is not a text");
                source.dependencies.emplace_back(d.as_string());
            }
            // Erased only after the loop, because `deps` points into this object, and before
            // OnlyKeys, whose list does not include it.
            source.content.erase("dependencies");
        }
        JsonRead::OnlyKeys(source.content, {"assets", "controllers", "prefabs"}, source.file);
        sources.emplace(source.name, std::move(source));
    }
    // This needs all sources loaded, since a dependency may come from a file that sorts later.
    for (const auto& [name, source] : sources)
        for (const auto& d : source.dependencies)
            if (!sources.contains(d))
                throw std::invalid_argument(source.file + ": depends on the unknown bundle \"" + d + "\"");

    const auto order = DependencyOrder(sources);

    // Parallel arrays: index i in all three describes one asset, so they must grow together.
    json::array bundles, assets, fullAssets;
    // Shared by all bundles, so a key repeated in another bundle is refused as well. Two different
    // paths that give the same readable key also collide.
    std::set<std::string> keys;
    std::vector<AssetBundleManifest::Entry> manifest;
    Result result;
    for (const Source* source : order) {
        manifest.push_back({source->name, source->dependencies});
        result.bundles.push_back(source->name);
        // Entries under "controllers" are accepted and stay in the bundle's content, but are
        // neither catalogued nor counted.
        for (const char* list : {"assets", "prefabs"}) {
            const auto* entries = JsonRead::OptionalArray(source->content, list, source->file);
            if (!entries) continue;
            for (const auto& e : *entries) {
                const std::string path = JsonRead::Text(JsonRead::Object(e, source->file), "path",
                                                        source->file + ", " + list);
                const std::string key = BundleName::ToReadable(path);
                if (!keys.insert(key).second)
                    throw std::invalid_argument(source->file + ": the asset \"" + key + "\" is listed twice");
                bundles.emplace_back(source->name);
                assets.emplace_back(key);
                fullAssets.emplace_back(path);
                ++result.assets;
            }
        }
    }
    // Refuse a graph the client would refuse, before writing anything.
    AssetBundleManifest check(manifest);

    FileAccess::WriteAll(outputFolder / AssetBundle::MANIFEST_BUNDLE,
                         AssetBundleFile::Encode(json::serialize(json::object{
                             {"bundle", AssetBundle::MANIFEST_BUNDLE},
                             {"manifest", AssetBundleManifest::Write(manifest)}})));
    // A name containing "/" lands in subfolders, which WriteAll creates. The content no longer
    // carries the dependencies; those are in the manifest alone.
    for (const Source* source : order)
        FileAccess::WriteAll(outputFolder / fs::path(source->name),
                             AssetBundleFile::Encode(json::serialize(
                                 json::object{{"bundle", source->name}, {"content", source->content}})));
    // The catalogue is written as plain JSON, without AssetBundleFile::Encode.
    FileAccess::WriteAll(catalogueFile, json::serialize(json::object{
                                            {"_bundles", bundles}, {"_assets", assets}, {"_fullAssets", fullAssets}}));
    return result;
}

}  // namespace platform
