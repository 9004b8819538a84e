#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Bounds.h"
#include "engine/render/Material.h"

namespace engine {

// Draws its object with materials (one per slot). Headless: nothing is drawn, but the
// materials, the enabled flag and the world box are what the game reads and sets.
//
// The shared materials are assets used by many renderers. Asking for material() (or
// materials()) gives this renderer its own copy of a slot's material the first time,
// so that changing it changes this renderer only; the copy lives as long as the
// renderer, or a clone of it, uses it.
class Renderer : public Behaviour {
public:
    // The box around the renderer in world space: its local box carried by its transform.
    Bounds bounds() const;
    const Bounds& localBounds() const { return _localBounds; }
    void SetLocalBounds(const Bounds& bounds) { _localBounds = bounds; }

    // Slot 0. Null when the renderer has no material.
    Material* sharedMaterial() const;
    void SetSharedMaterial(Material* material);
    Material* material();
    void SetMaterial(Material* material) { SetSharedMaterial(material); }

    std::vector<Material*> sharedMaterials() const;
    void SetSharedMaterials(const std::vector<Material*>& materials);
    std::vector<Material*> materials();
    void SetMaterials(const std::vector<Material*>& materials) { SetSharedMaterials(materials); }

    void Visit(Visitor& visitor) override;

protected:
    Renderer() = default;

private:
    // A copy made for one renderer; a clone of the renderer shares it but makes its own
    // on its first material() call, as the original did.
    struct OwnedMaterial {
        std::shared_ptr<Material> material;
        int ownerId = 0;
    };

    Material* OwnCopy(std::size_t slot);

    Bounds _localBounds;
    std::vector<Ref<Material>> _materials;
    std::vector<OwnedMaterial> _owned;
};

}  // namespace engine
