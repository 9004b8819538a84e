/*
 * Copies a tree of game objects in two passes. CopyTree builds the objects with fresh components
 * and records which copy belongs to which original; CopyFields then carries the values over. The
 * second pass waits for the complete map, so a reference to an object further on in the tree also
 * finds its copy. Values travel through Visit: one visitor lists the original's slots, a second
 * walks the copy and takes them in the same order. Activation stays suspended from the start until
 * the new tree has a scene, an owner and a position.
 */
#include "engine/core/detail/Cloner.h"

#include <typeinfo>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneSystem.h"
#include "engine/core/Transform.h"
#include "engine/core/Visitor.h"
#include "engine/core/detail/SceneData.h"

namespace engine::detail {

namespace {

// One visited slot of the original. isReference tells which of the two slots is filled; the other
// stays default.
struct CapturedField {
    bool isReference = false;
    FieldSlot field;
    ReferenceSlot reference;
};

class CaptureVisitor final : public Visitor {
public:
    std::vector<CapturedField> captured;

protected:
    void OnField(std::string_view, const FieldSlot& slot) override { captured.push_back({false, slot, {}}); }
    void OnReference(std::string_view, int, const ReferenceSlot& slot) override {
        captured.push_back({true, {}, slot});
    }
};

// Walks the copy and pairs each slot with the captured one at the same position. Once the two
// walks disagree it assigns nothing more, and what was assigned before stays.
class ApplyVisitor final : public Visitor {
public:
    ApplyVisitor(const std::vector<CapturedField>& captured,
                 const std::unordered_map<const Object*, Object*>& map, const Component& original)
        : _captured(captured), _map(map), _original(original) {}

protected:
    void OnField(std::string_view name, const FieldSlot& slot) override {
        const CapturedField* from = Next(name, false);
        // A field whose type differs from the captured one keeps the value the copy was made with,
        // but its position still counts as used.
        if (from && *from->field.type == *slot.type) slot.assign(slot.value, from->field.value);
    }
    void OnReference(std::string_view name, int, const ReferenceSlot& slot) override {
        const CapturedField* from = Next(name, true);
        if (!from) return;
        Object* target = from->reference.get(from->reference.ref);
        // Only originals inside the tree are in the map. A reference to anything else, or null, is
        // carried over as it is.
        if (auto it = _map.find(target); it != _map.end()) target = it->second;
        slot.set(slot.ref, target);
    }

private:
    const CapturedField* Next(std::string_view name, bool reference) {
        if (_broken) return nullptr;
        // Pairing goes by position and kind; the name serves only the message. If the original
        // gave a field then a reference, and the copy gives two fields, the second one breaks the
        // walk.
        if (_index >= _captured.size() || _captured[_index].isReference != reference) {
            // A Visit that walks different fields on two objects of one type is a bug in it.
            _broken = true;
            Debug::LogError("Instantiate: '" + _original.name() +
                            "' visited its fields differently on the copy (at '" + std::string(name) + "')");
            return nullptr;
        }
        return &_captured[_index++];
    }

    const std::vector<CapturedField>& _captured;
    const std::unordered_map<const Object*, Object*>& _map;
    const Component& _original;
    std::size_t _index = 0;
    bool _broken = false;
};

}  // namespace

GameObject* Cloner::Clone(const GameObject& original, Transform* parent, bool instantiateInWorldSpace) {
    Engine& engine = Engine::Current();
    // A parent already being destroyed counts as none: the copy becomes a root and takes the
    // original's world pose.
    if (parent && parent->gameObject()->_destroying) parent = nullptr;
    engine.SuspendActivation();
    Map map;
    Pairs pairs;
    auto copy = CopyTree(original, map, pairs);
    copy->SetName(original.name() + "(Clone)");
    for (auto& [from, to] : pairs) CopyFields(*from, *to, map);

    GameObject* raw = copy.get();
    if (parent) {
        GameObject* owner = parent->gameObject();
        raw->_parent = owner;
        raw->SetSceneRecursive(owner->_scene);
        owner->_children.push_back(std::move(copy));
    } else {
        SceneData* scene = engine.Scenes().CreationTarget();
        raw->SetSceneRecursive(scene);
        scene->roots.push_back(std::move(copy));
    }
    if (!parent || instantiateInWorldSpace) {
        // A copy placed at the root, or in world space, stands where its original stands.
        const Transform* from = original.transform();
        // Done after parenting, because a world pose has to be worked out against the parent the
        // copy ends up under.
        raw->transform()->SetPositionAndRotation(from->position(), from->rotation());
    }
    engine.ResumeActivation({Ref<GameObject>(raw)});
    return raw;
}

std::unique_ptr<GameObject> Cloner::CopyTree(const GameObject& original, Map& map, Pairs& pairs) {
    auto copy = GameObject::CreateDetached(original.name());
    copy->_tag = original._tag;
    copy->_layer = original._layer;
    copy->_activeSelf = original._activeSelf;
    map[&original] = copy.get();
    for (std::size_t i = 0; i < original._components.size(); ++i) {
        Component& from = *original._components[i];
        // A component without a factory can't be made again. It gets no map entry either, so
        // references to it go on naming the original.
        if (!from._factory) continue;
        Component* to = nullptr;
        // The first slot holds the transform, which CreateDetached has already made; it is
        // replaced only when the original's is of another type.
        if (i == 0) {
            if (typeid(from) != typeid(*copy->_components.front()))
                copy->ReplaceTransform(from._factory(), from._factory);
            to = copy->_components.front().get();
        } else {
            to = copy->Attach(from._factory(), from._factory);
        }
        map[&from] = to;
        pairs.emplace_back(&from, to);
    }
    for (const auto& child : original._children) {
        auto childCopy = CopyTree(*child, map, pairs);
        childCopy->_parent = copy.get();
        copy->_children.push_back(std::move(childCopy));
    }
    return copy;
}

void Cloner::CopyFields(Component& from, Component& to, const Map& map) {
    CaptureVisitor capture;
    from.Visit(capture);
    ApplyVisitor apply(capture.captured, map, from);
    to.Visit(apply);
}

}  // namespace engine::detail
