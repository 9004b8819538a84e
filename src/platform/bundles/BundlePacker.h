#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// Builds the client's bundles from a content folder (see docs/bundles.md): every file
// "<name>.bundle.json" below the folder becomes the bundle <name> (its path relative to the
// folder, "/" separated), the manifest bundle "AssetBundles" lists them dependencies first,
// and the catalogue "AssetBundlesSettings" lists every asset with its bundle.
class BundlePacker {
public:
    static constexpr const char* BUNDLE_SUFFIX = ".bundle.json";
    static constexpr const char* CATALOGUE_FILE = "AssetBundlesSettings.json";

    struct Result {
        std::vector<std::string> bundles;  // in the manifest's order
        std::size_t assets = 0;
    };

    // Writes the bundles and the manifest under `outputFolder` and the catalogue to
    // `catalogueFile`. Throws std::runtime_error (or std::invalid_argument) naming the file
    // and the fault: unreadable JSON, an unsafe bundle name, an unknown or circular
    // dependency, an asset key listed twice. Nothing is written when the content is refused.
    static Result Pack(const std::filesystem::path& contentFolder, const std::filesystem::path& outputFolder,
                       const std::filesystem::path& catalogueFile);
};

}  // namespace platform
