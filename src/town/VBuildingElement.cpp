/*
 * Draws one building tile and finds its icon by a name made from the building and its level. The
 * stored id links the tile back to its model, and the two static helpers also serve other images
 * that show the same icons.
 */
#include "town/VBuildingElement.h"

#include <cstdint>

#include "core/bundles/AssetBundlesManager.h"
#include "core/text/CompositeFormat.h"
#include "engine/core/Visitor.h"
#include "engine/ui/Sprite.h"

std::string VBuildingElement::IconName(const std::string& buildingId, int level) {
    // Building "forge" at level 3 gives "buildings/forge 3".
    return CompositeFormat::Format(ICON_FORMAT, {buildingId, static_cast<std::int64_t>(level)});
}

void VBuildingElement::LoadIcon(engine::Image* image, const std::string& iconName) {
    if (!image) return;
    const auto& shown = image->sprite();
    // Compared by ending, so a sprite name with a longer path in front still matches and a
    // repeated refresh starts no new load.
    if (shown && shown->name().ends_with(iconName)) return;
    AssetBundlesManager::Instance().LoadIconSprite(image, iconName);
}

void VBuildingElement::SetIconAndLevel(const std::string& buildingId, int level) {
    _buildingId = buildingId;
    LoadIcon(_icon.Get(), IconName(buildingId, level));
    if (_level) _level->SetText(std::to_string(level));
}

void VBuildingElement::SetNotificationState(NotificationState state) {
    if (_notice) _notice->Setup(state);
}

void VBuildingElement::Configure(engine::Image* icon, engine::Text* level, UIWithNotice* notice) {
    _icon = icon;
    _level = level;
    _notice = notice;
}

void VBuildingElement::Visit(engine::Visitor& visitor) {
    ListItemToggle::Visit(visitor);
    visitor.Reference("_icon", _icon);
    visitor.Reference("_level", _level);
    visitor.Reference("_notice", _notice);
}
