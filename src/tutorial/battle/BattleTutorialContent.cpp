/*
 * Turns a battle tutorial's JSON into the node tree that ObjectBuilder reads, then fills in the
 * step texts. Tree walks the steps recursively, files them under "children" and sets their texts
 * aside by path, because a text can be placed only once its object has been built. RegisterKind
 * ties both passes to the content kind.
 */
#include "tutorial/battle/BattleTutorialContent.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/content/ContentCatalog.h"
#include "engine/content/JsonRead.h"
#include "engine/content/ObjectBuilder.h"
#include "engine/content/PrefabKinds.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "ui/windows/SceneUi.h"

namespace {

namespace json = boost::json;

using Texts = std::vector<std::pair<std::string, std::string>>;

// The step tree as the object kind reads it; the texts, by path below the root, aside.
json::object Tree(const json::value& data, const std::string& path, bool isStep, Texts& texts,
                  const std::string& where) {
    const auto& o = engine::JsonRead::Object(data, where);
    engine::JsonRead::OnlyKeys(o, {"name", "active", "text", "components", "steps", "children"}, where);
    const std::string name = engine::JsonRead::Text(o, "name", where);
    const std::string at = where + " " + name;
    json::object node;
    node["name"] = name;
    // With no "active" given, the root starts on and a step starts off.
    node["active"] = engine::JsonRead::Flag(o, "active", at, !isStep);
    if (const auto* components = o.if_contains("components")) node["components"] = *components;
    json::array children;
    // Plain objects of a step (a finger, a mark) are laid out as the object kind does.
    if (const auto* plain = engine::JsonRead::OptionalArray(o, "children", at))
        for (const auto& child : *plain) children.push_back(child);
    // The root's path is empty, so a step "1" below it has the path "1" and a step "2" inside that
    // one has "1/2", the form in which Find looks it up from the root.
    const std::string own = isStep ? path + (path.empty() ? "" : "/") + name : std::string();
    // Steps follow the plain children in the array, whatever order the two keys have in the JSON.
    if (const auto* steps = engine::JsonRead::OptionalArray(o, "steps", at))
        for (const auto& step : *steps) children.push_back(Tree(step, own, true, texts, at));
    if (!children.empty()) node["children"] = std::move(children);
    if (o.contains("text")) texts.emplace_back(own, engine::JsonRead::Text(o, "text", at));
    return node;
}

}  // namespace

void BattleTutorialContent::RegisterKind() {
    engine::PrefabKinds::Global().Register(
        KIND, [](engine::GameObject& root, const json::value& params, const engine::ContentContext& context) {
            const std::string where = "battle tutorial " + root.name();
            Texts texts;
            const json::object tree = Tree(params, "", false, texts, where);
            engine::ObjectBuilder::Build(root, tree, context, where);
            for (const auto& [path, text] : texts) {
                // An empty path stands for a text given on the root itself.
                engine::Transform* step = path.empty() ? root.transform() : root.transform()->Find(path);
                if (!step) engine::JsonRead::Fail(where, "no step at '" + path + "'");
                auto* shown = SceneUi::UiWith<engine::Text>("Text", step);
                shown->SetText(text);
                // A step only tells: the controls under it keep their touches.
                shown->SetRaycastTarget(false);
            }
        });
}

void BattleTutorialContent::Register() {
    // The kind goes in first, so it is already known when the built-in tutorials enter the
    // catalog.
    RegisterKind();
    engine::ContentCatalog::Register(BuiltIn());
}
