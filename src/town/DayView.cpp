/*
 * Shows one day of the calendar and reports taps on it. The owner supplies the parts, then the
 * icon, texts and disabled look, and finally calls SetState, which applies the stored colours and
 * sprites; a colour set later shows only at the next SetState. Taps on the day and on its
 * highlight frame end in the same OnPressed event. Parts may be missing, and the step for a
 * missing part is skipped.
 */
#include "town/DayView.h"

#include "engine/core/Object.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "engine/fsm/StateMachine.h"
#include "ui/hooks/InterfaceIcons.h"

namespace {

constexpr const char* VIP_FLAG = "vip";

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void DayView::Configure(const Parts& parts) {
    _icon = parts.Icon;
    _dayField = parts.DayField;
    _lockMark = parts.LockMark;
    _checkMark = parts.CheckMark;
    _borderImage = parts.BorderImage;
    _vipBorderSprite = parts.VipBorderSprite;
    _arrow = parts.Arrow;
    _selected = parts.Selected;
    _defaultDayLabelColor = parts.DefaultDayLabelColor;
    _content = parts.Content;
    _selectedParent = parts.SelectedParent;
    _fx = parts.Fx;
}

void DayView::Awake() {
    // The highlight frame's button is a tap on the day too.
    engine::Button* button = _selectedParent ? _selectedParent->GetComponent<engine::Button>() : nullptr;
    // WhileAlive guards the capture of this view, since the button is another object and may call
    // after the view is gone.
    if (button)
        button->onClick().AddListener(engine::WhileAlive(this, [](DayView& me) { me.OnPressed.Raise(); }));
}

void DayView::OnPointerClick(engine::PointerEventData&) {
    OnPressed.Raise();
}

void DayView::SetIcon(const std::string& iconName) {
    InterfaceIcons::Load(_icon.Get(), iconName);
}

void DayView::SetBorderFlag(const std::string& flag) {
    if (flag == VIP_FLAG && _borderImage) _borderImage->SetOverrideSprite(_vipBorderSprite);
}

void DayView::SetDayLabelText(const std::string& text) {
    if (_dayField) _dayField->SetText(text);
}

const std::string& DayView::DayLabelText() const {
    // Static, so that the returned reference stays valid when there is no label.
    static const std::string none;
    return _dayField ? _dayField->text() : none;
}

void DayView::SetState(RewardState state) {
    _state = state;
    const bool following = state == RewardState::Following;
    const bool today = state == RewardState::Today;
    Show(_lockMark, following);
    Show(_checkMark, state == RewardState::Past);
    // A null override brings back the image's own sprite, which undoes the disabled arrow when a
    // view is reused for another state.
    if (_arrow) _arrow->SetOverrideSprite(following ? _disableSpriteArrow : nullptr);
    if (_icon) _icon->SetColor(following ? _disabledColor : engine::Color::white);
    // Today's border keeps its colour: the frame around it is what marks the day.
    if (_borderImage && !today) _borderImage->SetColor(following ? _disabledColor : engine::Color::white);
    // Three cases: the disabled colour for days to come, white for today and the configured label
    // colour for days gone.
    if (_dayField)
        _dayField->SetColor(following ? _disabledColor
                            : today   ? engine::Color::white
                                      : _defaultDayLabelColor);
    Show(_selected, today);
    // Today's content moves into the highlight frame; in any other state it returns under the day
    // itself, so a day just taken leaves the frame.
    PlaceContent(today ? _selectedParent.Get() : transform());
}

void DayView::PlaceContent(engine::Transform* parent) {
    // Also covers a day without a highlight frame: the parent is then null and the content stays
    // where it is.
    if (!_content || !parent || _content->parent() == parent) return;
    _content->SetParent(parent, false);
}

void DayView::PlayFx() {
    if (!_fx) return;
    // Each call makes its own copy under the day, so the hidden original remains ready for the
    // next one.
    engine::GameObject* copy = engine::Object::Instantiate(_fx.Get(), transform());
    // The original is inactive and so is its copy until this call.
    copy->SetActive(true);
    if (auto* machine = copy->GetComponent<engine::StateMachine>()) machine->SetEnabled(true);
}

void DayView::Visit(engine::Visitor& visitor) {
    // Objects and components go through Reference; sprites, colours and the state go through
    // Field. A new member is visited only if it gets its own call here.
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_icon", _icon);
    visitor.Reference("_dayField", _dayField);
    visitor.Reference("_lockMark", _lockMark);
    visitor.Reference("_checkMark", _checkMark);
    visitor.Reference("_borderImage", _borderImage);
    visitor.Field("_vipBorderSprite", _vipBorderSprite);
    visitor.Reference("_arrow", _arrow);
    visitor.Reference("_selected", _selected);
    visitor.Field("_defaultDayLabelColor", _defaultDayLabelColor);
    visitor.Reference("_content", _content);
    visitor.Reference("_selectedParent", _selectedParent);
    visitor.Reference("_fx", _fx);
    visitor.Field("_disabledColor", _disabledColor);
    visitor.Field("_disableSpriteArrow", _disableSpriteArrow);
    visitor.Field("_state", _state);
}
