/*
 * Holds the bundle graph as a list of entries and answers dependency questions by searching it by
 * name. The constructor refuses bad names and links, and the queries rely on that. Read and Write
 * convert between entries and JSON; Read checks only the shape of the data, so its result has to
 * pass through the constructor before the graph can be relied on.
 */
#include "platform/bundles/AssetBundleManifest.h"

#include <set>
#include <stdexcept>

#include "engine/content/JsonRead.h"
#include "platform/bundles/BundleName.h"

namespace platform {

namespace json = boost::json;

AssetBundleManifest::AssetBundleManifest(std::vector<Entry> entries)
    : engine::Object("AssetBundleManifest"), _entries(std::move(entries)) {
    std::set<std::string, std::less<>> names;
    for (const auto& e : _entries) {
        BundleName::Require(e.name, "the manifest");
        if (!names.insert(e.name).second)
            throw std::invalid_argument("The manifest lists the bundle \"" + e.name + "\" twice");
    }
    // A second pass, because a dependency may be listed after the bundle that needs it and the
    // name set is complete only now. The bundle's own name is in that set too, so self-dependency
    // needs its own test.
    for (const auto& e : _entries)
        for (const auto& d : e.dependencies) {
            BundleName::Require(d, "the dependencies of \"" + e.name + "\"");
            if (d == e.name || !names.contains(d))
                throw std::invalid_argument("The bundle \"" + e.name + "\" depends on \"" + d +
                                            "\", which the manifest does not list");
        }
}

std::vector<AssetBundleManifest::Entry> AssetBundleManifest::Read(const json::value& data) {
    const std::string where = "manifest";
    std::vector<Entry> entries;
    for (const auto& item : engine::JsonRead::Array(data, where)) {
        const auto& o = engine::JsonRead::Object(item, where);
        engine::JsonRead::OnlyKeys(o, {"name", "dependencies"}, where);
        Entry entry;
        entry.name = engine::JsonRead::Text(o, "name", where);
        // The key may be absent, which leaves the entry without dependencies.
        if (const auto* list = engine::JsonRead::OptionalArray(o, "dependencies", where + " " + entry.name))
            for (const auto& d : *list) {
                if (!d.is_string()) engine::JsonRead::Fail(where + " " + entry.name, "a dependency is not a text");
                entry.dependencies.emplace_back(d.as_string());
            }
        entries.push_back(std::move(entry));
    }
    return entries;
}

json::value AssetBundleManifest::Write(const std::vector<Entry>& entries) {
    json::array list;
    for (const auto& e : entries) {
        // Written even when empty, so each entry in the output carries both keys.
        json::array deps;
        for (const auto& d : e.dependencies) deps.emplace_back(d);
        list.push_back(json::object{{"name", e.name}, {"dependencies", std::move(deps)}});
    }
    return list;
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> names;
    for (const auto& e : _entries) names.push_back(e.name);
    return names;
}

std::size_t AssetBundleManifest::IndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < _entries.size(); ++i)
        if (_entries[i].name == name) return i;
    // The entry count stands for "not found"; callers must compare against it before indexing.
    return _entries.size();
}

std::vector<std::string> AssetBundleManifest::GetDirectDependencies(std::string_view name) const {
    const std::size_t i = IndexOf(name);
    return i < _entries.size() ? _entries[i].dependencies : std::vector<std::string>{};
}

std::vector<std::string> AssetBundleManifest::GetAllDependencies(std::string_view name) const {
    const std::size_t start = IndexOf(name);
    if (start == _entries.size()) return {};
    // One flag per entry keeps a bundle reached by several routes from being reported twice, and
    // lets the result be built in manifest order afterwards.
    std::vector<bool> reached(_entries.size(), false);
    std::vector<std::size_t> pending{start};
    while (!pending.empty()) {
        const std::size_t at = pending.back();
        pending.pop_back();
        for (const auto& d : _entries[at].dependencies) {
            // Always a valid index, since the constructor accepted only dependencies that are
            // listed.
            const std::size_t j = IndexOf(d);
            // Skipping the start and whatever was already reached makes the walk end even when
            // bundles depend on each other in a circle, and keeps a bundle out of its own result.
            if (j != start && !reached[j]) {
                reached[j] = true;
                pending.push_back(j);
            }
        }
    }
    // With entries shared, pets, wolf, where wolf needs pets and pets needs shared, the walk from
    // wolf reaches pets first, yet the result is shared, pets.
    std::vector<std::string> all;
    for (std::size_t i = 0; i < _entries.size(); ++i)
        if (reached[i]) all.push_back(_entries[i].name);
    return all;
}

}  // namespace platform
