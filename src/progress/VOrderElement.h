#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextBase.h"
#include "rx/Disposable.h"
#include "ui/widgets/ListItemToggle.h"
#include "ui/widgets/UIWithNotice.h"

// The row of one daily order: a selectable tile whose progress shows while it is selected
// and the order is still open.
class VOrderElement : public engine::MonoBehaviour {
public:
    static constexpr engine::Color UNSELECTED_COLOR{0.5f, 0.5f, 0.5f, 1.0f};

    bool IsCompleted() const { return _isCompleted; }
    void SetIsCompleted(bool value);
    void SetName(const std::string& value);
    // Sums over the order's tasks, which may pass int's range.
    void SetProgress(std::int64_t cur, std::int64_t max);
    UIWithNotice* Notice() const { return _notice.Get(); }
    ListItemToggle* ItemToggle() const { return _itemToggle.Get(); }

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ApplyProgressRule();
    void OnTileChanged();

    engine::Ref<engine::GameObject> _completedMark;
    engine::Ref<engine::Slider> _progressSlider;
    engine::Ref<engine::TextBase> _name;
    engine::Ref<engine::TextBase> _progressText;
    engine::Ref<ListItemToggle> _itemToggle;
    engine::Ref<engine::Image> _background;
    std::shared_ptr<engine::Sprite> _completedBackground;
    engine::Ref<UIWithNotice> _notice;
    bool _isCompleted = false;
    rx::Disposable _tileChanges;
};
