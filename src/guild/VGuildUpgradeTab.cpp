/*
 * Turns guild progress figures into a slider range and turns the slider's position back into a
 * number of guild points. SetProgress stores the start, target and factor that the other methods
 * read, sizes the donation slider over the level bar and resets the cost. After that a drag, or a
 * plus or minus press through Step, moves the slider, and ValueChanged refreshes the cost and the
 * label. An upgrade press raises OnUpgradeClick with the result of Donation. The parts have to be
 * in place before Awake, which attaches handlers only to the controls it finds.
 */
#include "guild/VGuildUpgradeTab.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/text/CompositeFormat.h"
#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "rx/MainThreadScheduler.h"
#include "ui/hooks/InterfaceIcons.h"

namespace {

// VGuildTab declares its own constant with the same value; changing one leaves the other as it
// was.
constexpr const char* EMBLEM_PATH = "tree";

// Nearest, halves to the even neighbour, within the integers: a server's number never
// turns into an out-of-range cast.
int RoundHalfEven(double value) {
    // NaN would slip through the clamp below, since its comparisons are false, and casting it to
    // int is undefined. Infinities also become 0 here rather than a limit.
    if (!std::isfinite(value)) return 0;
    // Follows the floating-point rounding mode, which by default takes 2.5 to 2 and 3.5 to 4.
    const double rounded = std::nearbyint(value);
    // A double holds both int limits exactly, so clamping before the cast is precise:
    // 3,000,000,000 becomes 2,147,483,647.
    return static_cast<int>(std::clamp(rounded, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

std::string Text(std::string_view format, std::vector<DescriptionParam> args) {
    return CompositeFormat::Format(format, args);
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (label) label->SetText(text);
}

}  // namespace

void VGuildUpgradeTab::Configure(const Parts& parts) {
    _content = parts.Content;
    _upgradeProgressBackground = parts.UpgradeProgressBackground;
    _level = parts.Level;
    _levelProgressText = parts.LevelProgressText;
    _levelProgress = parts.LevelProgress;
    _upgradeProgress = parts.UpgradeProgress;
    _icon = parts.Icon;
    _scroll = parts.Scroll;
    _cost = parts.Cost;
    _upgradeButton = parts.UpgradeButton;
    _minusButton = parts.MinusButton;
    _plusButton = parts.PlusButton;
}

void VGuildUpgradeTab::Awake() {
    // This listener is not held in _subscriptions, so OnDestroy does not detach it; it relies on
    // WhileAlive once the panel is gone.
    if (_upgradeProgress)
        _upgradeProgress->onValueChanged().AddListener(
            engine::WhileAlive(this, [](VGuildUpgradeTab& me, float value) { me.ValueChanged(value); }));
    // The amount is worked out at the moment of the press, not remembered from the last change. A
    // slider resting at its minimum raises 0, so handlers must accept that.
    if (_upgradeButton)
        _subscriptions.Add(_upgradeButton->OnClickAsObservable().Subscribe(engine::WhileAlive(
            this, [](VGuildUpgradeTab& me, rx::Unit) { me.OnUpgradeClick.Raise(me.Donation()); })));
    if (_minusButton)
        _subscriptions.Add(_minusButton->OnClickAsObservable().Subscribe(
            engine::WhileAlive(this, [](VGuildUpgradeTab& me, rx::Unit) { me.Step(false); })));
    if (_plusButton)
        _subscriptions.Add(_plusButton->OnClickAsObservable().Subscribe(
            engine::WhileAlive(this, [](VGuildUpgradeTab& me, rx::Unit) { me.Step(true); })));
}

void VGuildUpgradeTab::OnDestroy() {
    _subscriptions.Dispose();
}

bool VGuildUpgradeTab::CanDonate() const {
    // The factor is a divisor in Donation, so zero must be refused. Infinity would pass the
    // comparison alone, yet 0 available points times infinity is NaN in SetProgress.
    return std::isfinite(_multiplyBonus) && _multiplyBonus > 0.0f;
}

int VGuildUpgradeTab::Donation() const {
    if (!_upgradeProgress || !CanDonate()) return 0;
    // Counted from the slider's minimum, which SetProgress sets to the guild's current points.
    // With minimum 120, value 150 and factor 2.5, 30 level points cost 12 guild points; with
    // factor 4, 10 level points give 2.5, which rounds to 2.
    const double points = static_cast<double>(_upgradeProgress->value()) - _upgradeProgress->minValue();
    return std::max(0, RoundHalfEven(points / _multiplyBonus));
}

void VGuildUpgradeTab::SetProgress(int curValue, int nextLevel, int availablePoints, float multiplyBonus) {
    // These three fields are stored before any slider is touched, because CanDonate,
    // LayOverLevelBar and ValueChanged read them while the rest of this method runs.
    _multiplyBonus = multiplyBonus;
    _startVal = curValue;
    _maxVal = nextLevel;
    const bool donates = CanDonate();
    const double current = curValue;
    double reachable = current;
    // With 120 of 500 points and factor 2.5, 40 held points reach 220, while 200 would reach 620
    // and are capped at 500. A negative holding counts as none, and the product is taken in double
    // so it cannot overflow an int.
    if (donates)
        reachable = std::min(current + std::max(availablePoints, 0) * static_cast<double>(multiplyBonus),
                             static_cast<double>(nextLevel));
    // A guild past its next level's points reaches nothing more.
    reachable = std::max(reachable, current);
    // The range comes before LayOverLevelBar, which sets values on this bar and reads back their
    // normalized positions; an old range would give the wrong fractions.
    if (_levelProgress) {
        _levelProgress->SetMinValue(0.0f);
        _levelProgress->SetMaxValue(static_cast<float>(nextLevel));
    }
    LayOverLevelBar(reachable);
    SetText(_levelProgressText, Text(PROGRESS_FORMAT, {static_cast<std::int64_t>(curValue),
                                                       static_cast<std::int64_t>(nextLevel)}));
    // Both limits are set before the value, so the new current points are not held to the previous
    // range. Starting at the minimum means a donation of zero.
    if (engine::Slider* slider = _upgradeProgress.Get()) {
        slider->SetMinValue(static_cast<float>(current));
        slider->SetMaxValue(static_cast<float>(reachable));
        slider->SetValue(static_cast<float>(current));
        slider->SetInteractable(donates);
    }
    // Only the factor decides this. With a valid factor and no held points the controls stay
    // enabled over an empty range.
    for (const auto& button : {_upgradeButton, _minusButton, _plusButton})
        if (button) button->SetInteractable(donates);
    // Done last, so the cost starts at 0 whatever ValueChanged may have written while the slider
    // was being set up.
    if (_cost) _cost->Setup(GUILD_POINTS_ID, 0);
}

// The donation slider spans the part of the level bar between the current points and the
// reachable ones; its background is stretched back over the whole bar.
void VGuildUpgradeTab::LayOverLevelBar(double reachable) {
    engine::Slider* bar = _levelProgress.Get();
    engine::Slider* donation = _upgradeProgress.Get();
    // Only the level bar is required at this point: it must show the current points even when
    // there is no donation slider to place.
    if (!bar) return;
    // The bar serves as a ruler: it is set to the reachable points, read, then set to the current
    // points and read again. The current points must come second, as that is the value left on
    // display. On a 0 to 500 bar, 220 and 120 read as 0.44 and 0.24.
    bar->SetValue(static_cast<float>(reachable));
    const float reachedNormalized = bar->normalizedValue();
    bar->SetValue(static_cast<float>(_startVal));
    const float currentNormalized = bar->normalizedValue();
    auto* barRect = bar->GetComponent<engine::RectTransform>();
    engine::RectTransform* fill = bar->fillRect();
    auto* fillArea = fill && fill->transform()->parent()
                         ? fill->transform()->parent()->GetComponent<engine::RectTransform>()
                         : nullptr;
    auto* donationRect = donation ? donation->GetComponent<engine::RectTransform>() : nullptr;
    // When a rectangle is missing the layout stays as it was, but the bar already has its value.
    if (!barRect || !fillArea || !donationRect) return;
    const float width = fillArea->rect().width;
    const float left = barRect->offsetMin().x + fillArea->offsetMin().x;
    engine::Vector2 max = donationRect->offsetMax();
    // The last term pulls the right edge in by the unreachable share: at 0.44 of a width of 400,
    // that is 0.56 * 400 = 224.
    max.x = fillArea->offsetMax().x - left - (1.0f - reachedNormalized) * width;
    donationRect->SetOffsetMax(max);
    engine::Vector2 min = donationRect->offsetMin();
    // Taking the fill area's inset off again leaves the bar's own left offset. With a bar offset
    // of 5 and 0.24 of a width of 400, the left edge lands at 5 + 96 = 101.
    min.x = left - fillArea->offsetMin().x + currentNormalized * width;
    donationRect->SetOffsetMin(min);
    // Has to follow both donation offsets, which it reads back. With the bar's left at 5 and the
    // donation's at 101, the background starts at -96, reaching back over the part already filled.
    if (engine::RectTransform* background = _upgradeProgressBackground.Get()) {
        engine::Vector2 backMin = background->offsetMin();
        backMin.x = barRect->offsetMin().x - donationRect->offsetMin().x;
        background->SetOffsetMin(backMin);
        engine::Vector2 backMax = background->offsetMax();
        backMax.x = barRect->offsetMax().x - donationRect->offsetMax().x;
        background->SetOffsetMax(backMax);
    }
}

void VGuildUpgradeTab::ValueChanged(float value) {
    const engine::Slider* slider = _upgradeProgress.Get();
    if (!slider) return;
    // The label counts level points while the cost counts guild points: at value 150, minimum 120
    // and factor 2.5, the label adds 30 and the cost shows 12.
    const int points = RoundHalfEven(static_cast<double>(value) - slider->minValue());
    if (_cost) _cost->Setup(GUILD_POINTS_ID, Donation());
    SetText(_levelProgressText,
            Text(DONATION_FORMAT, {static_cast<std::int64_t>(_startVal), static_cast<std::int64_t>(points),
                                   static_cast<std::int64_t>(_maxVal)}));
}

// Down to the next multiple of the step below, or up to the next one above; the slider
// keeps the value within its range.
void VGuildUpgradeTab::Step(bool up) {
    engine::Slider* slider = _upgradeProgress.Get();
    if (!slider || !CanDonate()) return;
    // The grid is counted from zero, not from the slider's minimum. From 123, plus goes to 130 and
    // minus to 120; from 130 they go to 140 and 120. Cost and label are not written here but
    // depend on the slider's change event.
    const float value = slider->value();
    const float x = std::fmod(value, static_cast<float>(STEP_POINTS));
    if (up)
        slider->SetValue(value + (STEP_POINTS - x));
    else
        slider->SetValue(value - (x == 0.0f ? STEP_POINTS : x));
}

void VGuildUpgradeTab::SetTopElementOnScroll(int index) {
    // The delayed callback gets its own copies of the references and does not capture this.
    const engine::Ref<engine::ScrollRect> scroll = _scroll;
    const engine::Ref<engine::Transform> content = _content;
    rx::AddTo(rx::MainThread().ScheduleNextFrame([scroll, content, index] {
        // Checked when the callback runs, because the row count or the objects themselves may have
        // changed since the call.
        if (!scroll || !content || index < 0 || index >= content->childCount()) return;
        auto* contentRect = content->GetComponent<engine::RectTransform>();
        auto* row = content->GetChild(index)->GetComponent<engine::RectTransform>();
        engine::RectTransform* viewport = scroll->viewRect();
        if (!contentRect || !row || !viewport) return;
        const float y = row->localPosition().y;
        const float scrollable = contentRect->rect().height - viewport->rect().height;
        // Content that fits the viewport has nothing to scroll.
        if (scrollable <= 0.0f) return;
        // Position 1 is the top, and a row's local y is taken to fall from 0 at the content's top.
        // With 900 of content in a 300 viewport, a row at -150 gives 1 - 150/600 = 0.75; one at
        // -750 would give -0.25 and is held at 0.
        scroll->SetVerticalNormalizedPosition(std::clamp(1.0f - (-y) / scrollable, 0.0f, 1.0f));
    }),
              *this);
}

void VGuildUpgradeTab::Emblem(const std::string& icon) {
    InterfaceIcons::Load(_icon.Get(), std::string(EMBLEM_PATH) + "/" + icon);
}

void VGuildUpgradeTab::Level(int level) {
    SetText(_level, std::to_string(level));
}

// The base class is visited first. The event and the subscriptions are left out, so only the
// references and the three stored numbers reach a visitor.
void VGuildUpgradeTab::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_content", _content);
    visitor.Reference("_upgradeProgressBackground", _upgradeProgressBackground);
    visitor.Reference("_level", _level);
    visitor.Reference("_levelProgressText", _levelProgressText);
    visitor.Reference("_levelProgress", _levelProgress);
    visitor.Reference("_upgradeProgress", _upgradeProgress);
    visitor.Reference("_icon", _icon);
    visitor.Reference("_scroll", _scroll);
    visitor.Reference("_cost", _cost);
    visitor.Reference("_upgradeButton", _upgradeButton);
    visitor.Reference("_minusButton", _minusButton);
    visitor.Reference("_plusButton", _plusButton);
    visitor.Field("_multiplyBonus", _multiplyBonus);
    visitor.Field("_startVal", _startVal);
    visitor.Field("_maxVal", _maxVal);
}
