/*
 * Turns a JSON tree into game objects in two passes. The first walks the nodes depth first, sets
 * names and transforms and adds components, while it queues the settings of each component and the
 * objects to be switched off. The second runs once the tree is complete: it applies the queued
 * settings in the order the components were met, then deactivates the queued objects. Both passes
 * read the same JSON value, which must stay alive and unchanged until Build returns. A fault in
 * either pass leaves by exception, with no rollback of what the root has been given so far.
 */
#include "engine/content/ObjectBuilder.h"

#include <utility>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/content/AnimationContent.h"
#include "engine/content/ComponentTypes.h"
#include "engine/content/ContentFieldWriter.h"
#include "engine/content/JsonRead.h"
#include "engine/core/Transform.h"
#include "engine/fsm/FsmJsonLoader.h"
#include "engine/fsm/StateMachine.h"

namespace engine {

namespace json = boost::json;

namespace {

// Settings held back for the second pass. Both pointers are borrowed, the component from its game
// object and the data from the caller's JSON, so neither may go away before Finish; the text is
// the place named in error messages.
struct Pending {
    Component* component;
    const json::object* data;
    std::string where;
};

class TreeBuild {
public:
    TreeBuild(GameObject& root, const ContentContext& context) : _root(root), _context(context) {}

    void Node(GameObject& object, const json::value& data, const std::string& where) {
        const auto& o = JsonRead::Object(data, where);
        JsonRead::OnlyKeys(
            o, {"name", "active", "tag", "layer", "position", "rotation", "scale", "components", "children"},
            where);
        // The name is set before the place text is put together, so messages carry the new name:
        // "object" with the name "wolf" gives "object wolf", and its child "UIPointSelf" gives
        // "object wolf UIPointSelf".
        if (o.contains("name")) object.SetName(JsonRead::Text(o, "name", where));
        const std::string at = where + " " + object.name();
        if (o.contains("tag")) object.SetTag(JsonRead::Text(o, "tag", at));
        if (o.contains("layer")) object.SetLayer(JsonRead::Int(o, "layer", at, 0));
        auto* t = object.transform();
        // A missing key leaves the transform's present value alone, which matters for a root that
        // was placed before the build.
        if (const auto* v = o.if_contains("position"))
            t->SetLocalPosition(JsonRead::Vector(*v, at + ", position"));
        if (const auto* v = o.if_contains("rotation"))
            t->SetLocalEulerAngles(JsonRead::Vector(*v, at + ", rotation"));
        if (const auto* v = o.if_contains("scale")) t->SetLocalScale(JsonRead::Vector(*v, at + ", scale"));
        if (const auto* components = JsonRead::OptionalArray(o, "components", at)) {
            for (const auto& c : *components) {
                const auto& co = JsonRead::Object(c, at + ", component");
                JsonRead::OnlyKeys(co, {"type", "fields", "controller", "fsm", "clips"}, at + ", component");
                const std::string type = JsonRead::Text(co, "type", at + ", component");
                if (!ComponentTypes::Global().Contains(type))
                    JsonRead::Fail(at, "unknown component type '" + type + "'");
                // Contains has already ruled out an unknown type, so a null result here is
                // reported as a duplicate.
                Component* added = ComponentTypes::Global().Add(object, type);
                if (!added) JsonRead::Fail(at, "a second '" + type + "' cannot be added");
                _pending.push_back({added, &co, at + ", component " + type});
            }
        }
        if (const auto* children = JsonRead::OptionalArray(o, "children", at)) {
            for (const auto& c : *children) {
                // The child is parented at creation, so paths from the root can reach it in the
                // second pass. The placeholder name stays if the node gives none.
                auto* child = GameObject::Create("GameObject", object.transform());
                Node(*child, c, at);
            }
        }
        // Only false has an effect; with true or no flag the object keeps the active state it
        // already has.
        if (!JsonRead::Flag(o, "active", at, true)) _inactive.push_back(&object);
    }

    void Finish() {
        // Settings come before deactivation, so a component is configured while this build has not
        // yet switched off its object or a parent.
        for (const auto& p : _pending) Settings(p);
        for (auto* o : _inactive) o->SetActive(false);
    }

private:
    // The kind "asset" goes to the context; any other kind is taken as a path from the root, not
    // from the node that holds the reference. A path yields the game object, or null if nothing is
    // found.
    Object* Resolve(std::string_view kind, std::string_view path) const {
        if (kind == "asset") return _context.LoadAsset(path);
        if (path.empty() || path == ".") return &_root;
        Transform* found = _root.transform()->Find(path);
        return found ? found->gameObject() : nullptr;
    }

    void Settings(const Pending& p) {
        const auto& o = *p.data;
        if (const auto* c = o.if_contains("controller")) {
            auto* animator = dynamic_cast<Animator*>(p.component);
            if (!animator) JsonRead::Fail(p.where, "\"controller\" belongs on an Animator");
            // A string is looked up by name in the context; any other JSON value is read as a
            // controller written in place.
            if (c->is_string()) {
                auto controller = _context.Controller(c->get_string());
                if (!controller)
                    JsonRead::Fail(p.where, "no controller named '" + std::string(c->get_string()) + "'");
                animator->SetController(std::move(controller));
            } else {
                animator->SetController(AnimationContent::ReadController(*c, p.where + ", controller"));
            }
        }
        if (const auto* f = o.if_contains("fsm")) {
            auto* machine = dynamic_cast<StateMachine*>(p.component);
            if (!machine) JsonRead::Fail(p.where, "\"fsm\" belongs on a StateMachine");
            FsmLoadContext load;
            // The lambda captures this TreeBuild, which ends with ObjectBuilder::Build, so it may
            // be called only during the load.
            load.resolve = [this](std::string_view kind, std::string_view path) {
                return Resolve(kind, path);
            };
            try {
                // An invalid_argument from the loader is raised again through Fail to add the
                // component's place; other exceptions pass unchanged.
                machine->SetFsm(FsmJsonLoader::Load(*f, load));
            } catch (const std::invalid_argument& e) {
                JsonRead::Fail(p.where, e.what());
            }
        }
        if (const auto* clips = JsonRead::OptionalArray(o, "clips", p.where)) {
            auto* animation = dynamic_cast<Animation*>(p.component);
            if (!animation) JsonRead::Fail(p.where, "\"clips\" belong on an Animation");
            for (const auto& c : *clips)
                animation->AddClip(AnimationContent::ReadClip(c, p.where + ", clip"));
        }
        if (const auto* fields = o.if_contains("fields")) {
            ContentFieldWriter writer(
                JsonRead::Object(*fields, p.where + ", fields"),
                [this](std::string_view kind, std::string_view path) { return Resolve(kind, path); }, p.where,
                p.component);
            // Visit lets the component offer its fields to the writer, so Finish has to come after
            // it.
            p.component->Visit(writer);
            writer.Finish();
        }
    }

    GameObject& _root;
    const ContentContext& _context;
    std::vector<Pending> _pending;
    std::vector<GameObject*> _inactive;
};

}  // namespace

void ObjectBuilder::Build(GameObject& root, const json::value& data, const ContentContext& context,
                          const std::string& where) {
    TreeBuild build(root, context);
    build.Node(root, data, where);
    build.Finish();
}

}  // namespace engine
