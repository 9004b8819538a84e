/*
 * Shows the number of join requests in a localized label and signals each time the tab is enabled.
 * The count is not taken from the children of the list, so the caller passes it again whenever the
 * requests change.
 */
#include "guild/VGuildRequestsTab.h"

#include <cstdint>
#include <vector>

#include "core/text/CompositeFormat.h"
#include "core/text/LocalizationService.h"
#include "engine/core/Visitor.h"

void VGuildRequestsTab::Configure(engine::Transform* requestsList, engine::Text* infoLabel) {
    _requestsList = requestsList;
    _infoLabel = infoLabel;
}

void VGuildRequestsTab::RequestsCount(int count) {
    if (!_infoLabel) return;
    // Built apart: GCC 12 at -O3 takes the braced argument list's string member for uninitialised.
    std::vector<DescriptionParam> args;
    args.emplace_back(static_cast<std::int64_t>(count));
    _infoLabel->SetText(CompositeFormat::Format(LocalizationService::Instance().GetValue(COUNT_KEY), args));
}

void VGuildRequestsTab::OnEnable() {
    // Listeners have to subscribe before the tab is enabled to hear that showing.
    _onShown.Raise();
}

void VGuildRequestsTab::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_requestsList", _requestsList);
    visitor.Reference("_infoLabel", _infoLabel);
}
