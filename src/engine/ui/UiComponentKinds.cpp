#include "engine/ui/UiComponentKinds.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <typeinfo>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

struct KnownType {
    const std::type_info* type;
    UiComponentKind kind;
};

UiComponentKind Classify(const Component& component) {
    if (dynamic_cast<const Graphic*>(&component)) return UiComponentKind::Graphic;
    if (dynamic_cast<const Canvas*>(&component)) return UiComponentKind::Canvas;
    if (dynamic_cast<const CanvasGroup*>(&component)) return UiComponentKind::CanvasGroup;
    if (dynamic_cast<const RectTransform*>(&component)) return UiComponentKind::RectTransform;
    return UiComponentKind::Other;
}

}  // namespace

UiComponentKind UiComponentKinds::Of(const Component& component) {
    // Compared by address only: a type seen through a second type_info object merely
    // gets a second entry, and the list stays as short as the set of component types.
    // A small direct-mapped table in front of the list answers most calls at once.
    static std::vector<KnownType> known;
    static std::array<KnownType, 64> recent{};
    const std::type_info* type = &typeid(component);
    KnownType& slot = recent[(reinterpret_cast<std::uintptr_t>(type) >> 4) % recent.size()];
    if (slot.type == type) return slot.kind;
    UiComponentKind kind = UiComponentKind::Other;
    const auto it =
        std::find_if(known.begin(), known.end(), [type](const KnownType& e) { return e.type == type; });
    if (it != known.end()) {
        kind = it->kind;
    } else {
        kind = Classify(component);
        known.push_back({type, kind});
    }
    slot = {type, kind};
    return kind;
}

}  // namespace engine
