/*
 * Maps element names to the gradients stored in the struct, and exposes those gradients to a
 * visitor under separate content names.
 */
#include "ui/hints/DamageGradients.h"

#include <utility>

#include "engine/core/Visitor.h"

// Matching is case-sensitive, so "Fire" finds a gradient and "fire" gives null, as does "Healing",
// which is not in the table. The pointer refers to a member, so it must not outlive this object.
const engine::TextGradient* DamageGradients::ForElement(std::string_view element) const {
    const std::pair<std::string_view, const engine::TextGradient*> elements[] = {
        {"Physical", &Physical}, {"Light", &Light}, {"Dark", &Dark}, {"Lighting", &Lighting},
        {"Earth", &Earth},       {"Air", &Air},     {"Fire", &Fire}, {"Water", &Water},
    };
    for (const auto& [name, gradient] : elements)
        if (name == element) return gradient;
    return nullptr;
}

void DamageGradients::Visit(engine::Visitor& visitor) {
    visitor.Field("_healing", Healing);
    visitor.Field("_physical", Physical);
    visitor.Field("_light", Light);
    visitor.Field("_dark", Dark);
    visitor.Field("_lighting", Lighting);
    visitor.Field("_earth", Earth);
    visitor.Field("_air", Air);
    visitor.Field("_fire", Fire);
    visitor.Field("_water", Water);
}
