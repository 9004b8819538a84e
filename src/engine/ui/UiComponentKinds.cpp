#include "engine/ui/UiComponentKinds.h"

#include <typeinfo>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PerTypeCache.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

UiComponentKind Classify(const Component& component) {
    if (dynamic_cast<const Graphic*>(&component)) return UiComponentKind::Graphic;
    if (dynamic_cast<const Canvas*>(&component)) return UiComponentKind::Canvas;
    if (dynamic_cast<const CanvasGroup*>(&component)) return UiComponentKind::CanvasGroup;
    if (dynamic_cast<const RectTransform*>(&component)) return UiComponentKind::RectTransform;
    return UiComponentKind::Other;
}

}  // namespace

UiComponentKind UiComponentKinds::Of(const Component& component) {
    static PerTypeCache<UiComponentKind> kinds;
    return kinds.Get(typeid(component), [&component] { return Classify(component); });
}

}  // namespace engine
