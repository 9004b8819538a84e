#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "ui/widgets/ListItemToggle.h"

// An achievement tile: a complete mark, a border that shows its state and an icon that is
// greyed while the achievement is open.
class VAchievementToggleItem : public ListItemToggle {
public:
    static constexpr engine::Color GREY_ICON_COLOR{0.7f, 0.7f, 0.7f, 1.0f};

    void SetComplete(bool value);
    void SetProgress(bool value);
    // None takes the override off the border.
    void SetBorder(std::shared_ptr<engine::Sprite> sprite);

    void Visit(engine::Visitor& visitor) override;

private:
    engine::Ref<engine::GameObject> _completeMark;
    engine::Ref<engine::Image> _borderImage;
    engine::Ref<engine::Image> _iconImage;
};
