/*
 * Turns one JSON document into registry entries in two phases: everything is first read and
 * checked into local lists, and only then handed to the registry. The other two overloads supply a
 * parsed value or the current engine's registry and end in the same function. Controllers are not
 * registered themselves; they go into a context that the prefab builders share. Prefab kinds must
 * already be known to PrefabKinds, because their names are checked during the first phase.
 */
#include "engine/content/ContentCatalog.h"

#include <functional>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/content/AnimationContent.h"
#include "engine/content/JsonRead.h"
#include "engine/content/PrefabKinds.h"
#include "engine/core/Engine.h"
#include "engine/core/ResourceRegistry.h"
#include "engine/core/TextAsset.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAsset.h"
#include "engine/video/VideoClip.h"

namespace engine {

namespace json = boost::json;

void ContentCatalog::Register(std::string_view text) {
    Register(JsonRead::Parse(text, "content"));
}

void ContentCatalog::Register(const json::value& data) {
    Register(data, Engine::Current().Resources());
}

void ContentCatalog::Register(const json::value& data, ResourceRegistry& registry) {
    const std::string where = "content";
    const auto& root = JsonRead::Object(data, where);
    JsonRead::OnlyKeys(root, {"assets", "controllers", "prefabs"}, where);

    // Each prefab builder captures this shared pointer, so the controllers live as long as any
    // builder does. The registry is held only as a plain pointer and must still exist when a
    // builder runs.
    auto context = std::make_shared<ContentContext>();
    context->assets = &registry;
    if (const auto* controllers = root.if_contains("controllers")) {
        for (const auto& [name, c] : JsonRead::Object(*controllers, where + ", controllers"))
            context->controllers[std::string(name)] =
                AnimationContent::ReadController(c, where + ", controller " + std::string(name));
    }

    // Factories wait here until the whole document has passed, so a fault in the last prefab still
    // leaves the registry untouched.
    std::vector<std::pair<std::string, AssetFactory>> assets;
    if (const auto* list = JsonRead::OptionalArray(root, "assets", where)) {
        for (const auto& a : *list) {
            const auto& o = JsonRead::Object(a, where + ", asset");
            JsonRead::OnlyKeys(o, {"path", "type", "name", "length", "width", "height", "text"}, where + ", asset");
            std::string path = JsonRead::Text(o, "path", where + ", asset");
            const std::string at = where + ", asset " + path;
            const std::string type = JsonRead::Text(o, "type", at);
            // The path stands in for a missing name: an asset at "Texts/credits" without a "name"
            // is called "Texts/credits".
            const std::string name = JsonRead::Text(o, "name", at, path);
            // The length is read for every asset type, so a length that is not a number is refused
            // even on a sprite. A video clip keeps this double, while an audio clip reads the
            // member again as a float to get the float range check.
            const double length = JsonRead::Number(o, "length", at, 0.0);
            if (type == "AudioClip")
                assets.emplace_back(std::move(path), [name, length = JsonRead::Float(o, "length", at, 0.0f)] {
                    return std::make_unique<AudioClip>(name, length);
                });
            else if (type == "VideoClip")
                assets.emplace_back(std::move(path),
                                    [name, length] { return std::make_unique<VideoClip>(name, length); });
            else if (type == "Sprite") {
                const float width = JsonRead::Float(o, "width", at, 0.0f);
                const float height = JsonRead::Float(o, "height", at, 0.0f);
                // Zero passes, since it is also the value used when a size is absent.
                if (width < 0 || height < 0) JsonRead::Fail(at, "a sprite's size cannot be negative");
                // The name and sizes are captured by value because the JSON may be gone when the
                // factory runs.
                assets.emplace_back(std::move(path), [name, width, height] {
                    return std::make_unique<SpriteAsset>(Sprite::Create(name, Vector2(width, height)));
                });
            } else if (type == "Text") {
                std::string text = JsonRead::Text(o, "text", at, std::string());
                assets.emplace_back(std::move(path), [name, text = std::move(text)] {
                    return std::make_unique<TextAsset>(name, text);
                });
            } else
                JsonRead::Fail(at, "unknown asset type '" + type + "'");
        }
    }

    std::vector<std::pair<std::string, PrefabBuilder>> prefabs;
    if (const auto* list = JsonRead::OptionalArray(root, "prefabs", where)) {
        for (const auto& p : *list) {
            const auto& o = JsonRead::Object(p, where + ", prefab");
            JsonRead::OnlyKeys(o, {"path", "kind", "params"}, where + ", prefab");
            std::string path = JsonRead::Text(o, "path", where + ", prefab");
            const std::string kind = JsonRead::Text(o, "kind", where + ", prefab " + path);
            // Only the kind's existence is checked here; the builder looks it up by name again
            // when it runs.
            if (!PrefabKinds::Global().Contains(kind))
                JsonRead::Fail(where + ", prefab " + path, "unknown prefab kind '" + kind + "'");
            // Absent parameters become an empty object, so the kind gets a value in either case.
            // It is a copy, as the builder can outlive the JSON.
            json::value params = o.contains("params") ? o.at("params") : json::value(json::object());
            prefabs.emplace_back(std::move(path),
                                 [kind, params = std::move(params), context](GameObject& rootObject) {
                                     PrefabKinds::Global().Build(kind, rootObject, params, *context);
                                 });
        }
    }

    // From here on the registry changes, so a new check on the document belongs above this line to
    // keep registration all or nothing.
    for (auto& [path, factory] : assets) registry.RegisterAsset(std::move(path), std::move(factory));
    for (auto& [path, builder] : prefabs) registry.RegisterPrefab(std::move(path), std::move(builder));
}

}  // namespace engine
