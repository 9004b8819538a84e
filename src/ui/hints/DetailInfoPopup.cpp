/*
 * Keeps the popups in the order they woke, so a look-up by canvas returns the earliest registered
 * one that is still alive.
 */
#include "ui/hints/DetailInfoPopup.h"

#include <algorithm>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Singletons.h"

namespace {

struct Registry {
    std::vector<engine::Ref<DetailInfoPopup>> popups;
};

std::vector<engine::Ref<DetailInfoPopup>>& Popups() {
    return engine::ResettableState<Registry>().popups;
}

}  // namespace

DetailInfoPopup* DetailInfoPopup::GetPopupByCanvas(const engine::Canvas* canvas) {
    if (!canvas) return nullptr;
    // A copy: asking a popup for its canvas runs its code.
    const std::vector<engine::Ref<DetailInfoPopup>> popups = Popups();
    // An empty reference is skipped before its canvas is asked for.
    for (const auto& popup : popups)
        if (DetailInfoPopup* alive = popup.Get(); alive && alive->IsInCanvas() == canvas) return alive;
    return nullptr;
}

void DetailInfoPopup::Awake() {
    Popups().push_back(engine::Ref<DetailInfoPopup>(this));
}

void DetailInfoPopup::OnDestroy() {
    // References that have gone empty are swept out together with this popup.
    std::erase_if(Popups(), [this](const engine::Ref<DetailInfoPopup>& popup) {
        return !popup || popup.Get() == this;
    });
}
