#include "guild/VGuildRequestsTab.h"

#include <cstdint>

#include "core/text/CompositeFormat.h"
#include "core/text/LocalizationService.h"
#include "engine/core/Visitor.h"

void VGuildRequestsTab::Configure(engine::Transform* requestsList, engine::Text* infoLabel) {
    _requestsList = requestsList;
    _infoLabel = infoLabel;
}

void VGuildRequestsTab::RequestsCount(int count) {
    if (_infoLabel)
        _infoLabel->SetText(CompositeFormat::Format(LocalizationService::Instance().GetValue(COUNT_KEY),
                                                    {static_cast<std::int64_t>(count)}));
}

void VGuildRequestsTab::OnEnable() {
    _onShown.Raise();
}

void VGuildRequestsTab::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_requestsList", _requestsList);
    visitor.Reference("_infoLabel", _infoLabel);
}
