#pragma once

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/IPointerClickHandler.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "rx/Event.h"

// One day of the daily rewards calendar: its reward icon, its label, and the look of a day
// taken or missed, of today's (its content raised into the highlight frame) and of one to
// come. A tap on the day, or on the frame's button, raises OnPressed.
class DayView : public engine::MonoBehaviour, public engine::IPointerClickHandler {
public:
    enum class RewardState { Past = 0, Today = 1, Following = 2 };

    // Raised by a tap; the window re-binds it at every drawing.
    rx::Event<> OnPressed;

    RewardState State() const { return _state; }
    void SetState(RewardState state);
    // Loads the icon of that name below the icons folder.
    void SetIcon(const std::string& iconName);
    // "vip" puts the VIP border on; any other flag changes nothing.
    void SetBorderFlag(const std::string& flag);
    void SetDayLabelText(const std::string& text);
    const std::string& DayLabelText() const;
    void SetDisabledColor(const engine::Color& color) { _disabledColor = color; }
    const std::shared_ptr<engine::Sprite>& DisableSpriteArrow() const { return _disableSpriteArrow; }
    void SetDisableSpriteArrow(std::shared_ptr<engine::Sprite> sprite) {
        _disableSpriteArrow = std::move(sprite);
    }
    // A copy of the take effect under the day, its machine enabled so that it plays.
    void PlayFx();

    struct Parts {
        engine::Image* Icon = nullptr;
        engine::Text* DayField = nullptr;
        engine::GameObject* LockMark = nullptr;
        engine::GameObject* CheckMark = nullptr;
        engine::Image* BorderImage = nullptr;
        std::shared_ptr<engine::Sprite> VipBorderSprite;
        engine::Image* Arrow = nullptr;
        engine::GameObject* Selected = nullptr;
        engine::Color DefaultDayLabelColor = engine::Color::white;
        engine::Transform* Content = nullptr;
        engine::Transform* SelectedParent = nullptr;
        engine::GameObject* Fx = nullptr;
    };
    void Configure(const Parts& parts);

    engine::Image* IconImage() const { return _icon.Get(); }
    engine::Image* BorderImage() const { return _borderImage.Get(); }
    engine::Image* ArrowImage() const { return _arrow.Get(); }
    engine::Text* DayField() const { return _dayField.Get(); }
    engine::Transform* Content() const { return _content.Get(); }

    void OnPointerClick(engine::PointerEventData& eventData) override;
    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;

private:
    void PlaceContent(engine::Transform* parent);

    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::Text> _dayField;
    engine::Ref<engine::GameObject> _lockMark;
    engine::Ref<engine::GameObject> _checkMark;
    engine::Ref<engine::Image> _borderImage;
    std::shared_ptr<engine::Sprite> _vipBorderSprite;
    engine::Ref<engine::Image> _arrow;
    engine::Ref<engine::GameObject> _selected;
    engine::Color _defaultDayLabelColor = engine::Color::white;
    engine::Ref<engine::Transform> _content;
    engine::Ref<engine::Transform> _selectedParent;
    engine::Ref<engine::GameObject> _fx;
    engine::Color _disabledColor = engine::Color::white;
    std::shared_ptr<engine::Sprite> _disableSpriteArrow;
    RewardState _state = RewardState::Following;
};
