/*
 * Manages a renderer's material slots and its world box. The shared accessors read and write the
 * slots directly, while material() and materials() go through OwnCopy, which swaps a slot's
 * material for a private copy when this renderer doesn't own it yet. Slots only refer to
 * materials; the private copies are kept alive by _owned.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/core/Visitor.h"
#include "engine/math/WorldBounds.h"

namespace engine {

Bounds Renderer::bounds() const {
    return WorldBounds::Of(_localBounds, transform()->localToWorldMatrix());
}

Material* Renderer::sharedMaterial() const {
    return _materials.empty() ? nullptr : _materials.front().Get();
}

void Renderer::SetSharedMaterial(Material* material) {
    if (_materials.empty()) {
        _materials.emplace_back(material);
    } else {
        // Only slot 0 changes; further slots keep their materials.
        _materials.front() = material;
    }
}

Material* Renderer::material() {
    return _materials.empty() ? nullptr : OwnCopy(0);
}

std::vector<Material*> Renderer::sharedMaterials() const {
    std::vector<Material*> result;
    result.reserve(_materials.size());
    for (const auto& m : _materials) result.push_back(m.Get());
    return result;
}

void Renderer::SetSharedMaterials(const std::vector<Material*>& materials) {
    _materials.assign(materials.begin(), materials.end());
}

std::vector<Material*> Renderer::materials() {
    std::vector<Material*> result;
    result.reserve(_materials.size());
    // Two slots with the same shared material end up with separate copies, as each slot is
    // replaced on its own.
    for (std::size_t i = 0; i < _materials.size(); ++i) result.push_back(OwnCopy(i));
    return result;
}

Material* Renderer::OwnCopy(std::size_t slot) {
    Material* current = _materials[slot].Get();
    if (!current) return nullptr;
    const int me = GetInstanceID();
    // The owner id matters as well as the pointer: a clone can carry entries made for another
    // renderer, and those must not count as its own.
    const bool mine = std::any_of(_owned.begin(), _owned.end(), [&](const OwnedMaterial& o) {
        return o.ownerId == me && o.material.get() == current;
    });
    if (mine) return current;
    auto copy = std::make_shared<Material>(*current);
    copy->SetName(current->name() + " (Instance)");
    _owned.push_back({copy, me});
    // The slot must point at the copy before the clean-up below, which would otherwise drop the
    // new entry as unused and leave the caller with a dangling pointer.
    _materials[slot] = copy.get();
    // Copies no slot uses any more are let go.
    std::erase_if(_owned, [&](const OwnedMaterial& o) {
        return std::none_of(_materials.begin(), _materials.end(),
                            [&](const Ref<Material>& m) { return m.Get() == o.material.get(); });
    });
    return copy.get();
}

void Renderer::Visit(Visitor& visitor) {
    Behaviour::Visit(visitor);
    visitor.Field("localBounds", _localBounds);
    visitor.References("sharedMaterials", _materials);
    visitor.Field("ownedMaterials", _owned);
}

}  // namespace engine
