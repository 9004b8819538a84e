#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "rx/Event.h"

// The join requests tab: the count above the rows; it tells when it is shown, so the
// requests shown can be marked as seen.
class VGuildRequestsTab : public engine::MonoBehaviour {
public:
    static constexpr const char* COUNT_KEY = "guild_join_requesrs_label";

    void Configure(engine::Transform* requestsList, engine::Text* infoLabel);
    void RequestsCount(int count);
    engine::Transform* RequestsContainer() const { return _requestsList.Get(); }
    const rx::Event<>& OnShown() const { return _onShown; }

    void Visit(engine::Visitor& visitor) override;

protected:
    void OnEnable() override;

private:
    engine::Ref<engine::Transform> _requestsList;
    engine::Ref<engine::Text> _infoLabel;
    rx::Event<> _onShown;
};
