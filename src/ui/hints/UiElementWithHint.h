#pragma once

#include <any>
#include <optional>
#include <string>

#include "engine/core/Coroutine.h"
#include "engine/core/CoroutineHandle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/IBeginDragHandler.h"
#include "engine/events/IPointerClickHandler.h"
#include "engine/events/IPointerDownHandler.h"
#include "engine/events/IPointerUpHandler.h"
#include "engine/math/Vector2.h"
#include "rx/Event.h"
#include "ui/hints/HintType.h"

class DetailInfoPopup;
class HintBox;

// An interface element that explains itself while it is pressed: holding it shows the
// tooltip of its canvas one frame after the press; releasing it, starting a drag or
// disabling it hides the tooltip. An element that carries a detail object opens the
// item-details popup of its canvas on a click instead, and shows no tooltip.
class UiElementWithHint : public engine::MonoBehaviour,
                          public engine::IBeginDragHandler,
                          public engine::IPointerClickHandler,
                          public engine::IPointerDownHandler,
                          public engine::IPointerUpHandler {
public:
    static constexpr const char* NO_HINT_BOX_WARNING =
        "No found HintBox for Canvas. Disable UiElementWithHint";

    // None: no tooltip.
    const std::optional<std::string>& Hint() const { return _hint; }
    // Also clears the header, the damage type, the kind and the detail object.
    void SetHint(std::optional<std::string> hint);
    void SetHintWithDamageType(std::string header, std::optional<std::string> hint, std::string damageType,
                               ::HintType hintType);

    const std::string& HeaderText() const { return _headerText; }
    void SetHeaderText(std::string value) { _headerText = std::move(value); }
    const std::string& DamageType() const { return _damageType; }
    void SetDamageType(std::string value) { _damageType = std::move(value); }
    ::HintType HintType() const { return _hintType; }
    void SetHintType(::HintType value) { _hintType = value; }
    // A reward, spending or daily-reward entry; empty when there is none.
    const std::any& DetailInfo() const { return _detailInfo; }
    void SetDetailInfo(std::any value) { _detailInfo = std::move(value); }

    // Where on the element (0,0 lower-left, 1,1 upper-right) the tooltip is first placed.
    engine::Vector2 StartHintPivotCorner{0.5f, 1.0f};

    const rx::Event<UiElementWithHint*>& OnHintShow() const { return _onHintShow; }
    const rx::Event<>& OnHintHide() const { return _onHintHide; }

    void Show();
    void Hide();

    bool IsHolded() const { return _isHolded; }
    bool IsHintShowed() const { return _isHintShowed; }

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnPointerClick(engine::PointerEventData& eventData) override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

    void Visit(engine::Visitor& visitor) override;

protected:
    void Start() override;
    void OnDestroy() override;
    void OnDisable() override;

    // Shows the tooltip after waitTime seconds (0: the next frame) if still held.
    virtual engine::Coroutine StartHintHoldingTimer(float waitTime);
    // The same for a hovering pointer.
    virtual engine::Coroutine StartHintOverTimer(float waitTime);

    bool _isOver = false;

private:
    std::optional<std::string> _hint;
    std::string _headerText;
    std::string _damageType;
    ::HintType _hintType = ::HintType::Default;
    std::any _detailInfo;

    rx::Event<UiElementWithHint*> _onHintShow;
    rx::Event<> _onHintHide;

    engine::Ref<HintBox> _hintBox;
    engine::Ref<DetailInfoPopup> _itemDetailPresenter;
    bool _isHolded = false;
    bool _isHintShowed = false;
    engine::CoroutineHandle _holdingTimer;
};
