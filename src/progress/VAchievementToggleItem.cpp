/*
 * Switches the tile's mark, icon tint and border independently of each other, so a caller must set
 * all three to describe a state; an unset reference turns its setter into a no-op.
 */
#include "progress/VAchievementToggleItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"

void VAchievementToggleItem::SetComplete(bool value) {
    if (_completeMark) _completeMark->SetActive(value);
}

void VAchievementToggleItem::SetProgress(bool value) {
    // True means white, false the 0.7 grey; the flag picks a tint and is not an amount of
    // progress.
    if (_iconImage) _iconImage->SetColor(value ? engine::Color::white : GREY_ICON_COLOR);
}

void VAchievementToggleItem::SetBorder(std::shared_ptr<engine::Sprite> sprite) {
    if (_borderImage) _borderImage->SetOverrideSprite(std::move(sprite));
}

void VAchievementToggleItem::Visit(engine::Visitor& visitor) {
    ListItemToggle::Visit(visitor);
    visitor.Reference("_completeMark", _completeMark);
    visitor.Reference("_borderImage", _borderImage);
    visitor.Reference("_iconImage", _iconImage);
}
