#pragma once

#include <string>

#include "core/storage/NotificationState.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/widgets/ListItemToggle.h"
#include "ui/widgets/UIWithNotice.h"

// A tile of the workshop's bottom list: one building's icon at its level, the level and the
// building's workshop badge.
class VBuildingElement : public ListItemToggle {
public:
    static constexpr const char* ICON_FORMAT = "buildings/{0} {1}";

    const std::string& BuildingId() const { return _buildingId; }
    void SetNotificationState(NotificationState state);
    void SetIconAndLevel(const std::string& buildingId, int level);

    // The building's icon name at a level.
    static std::string IconName(const std::string& buildingId, int level);
    // Loads the icon into the image unless the image already shows it.
    static void LoadIcon(engine::Image* image, const std::string& iconName);

    void Configure(engine::Image* icon, engine::Text* level, UIWithNotice* notice);
    void Visit(engine::Visitor& visitor) override;

private:
    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::Text> _level;
    engine::Ref<UIWithNotice> _notice;
    std::string _buildingId;
};
