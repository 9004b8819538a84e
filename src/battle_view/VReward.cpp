/*
 * Presents the end of a battle: SetAnimation picks the title and the hint, Setup fills the reward
 * list and the message, and the window's closed event leads to the owner's callback. On a win
 * SetAnimation itself calls Setup with nothing, so the actual rewards have to be set after it.
 * Items and hints come from the shared world configuration.
 */
#include "battle_view/VReward.h"

#include "core/caches/WorldConfigCacheService.h"
#include "core/text/LocalizationService.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "engine/ui/RectTransform.h"
#include "ui/binding/CollectionInstantiator.h"
#include "ui/hints/UiElementWithHint.h"
#include "ui/items/ListItemCount.h"
#include "ui/items/ListItemPresenter.h"

void VReward::Awake() {
    _windowAnimation = gameObject()->GetComponent<VWindowAnimation>();
    // Without the window animation there is no closed event, so the callback is never called from
    // here.
    if (!_windowAnimation) return;
    _closedHook = _windowAnimation->OnClosed().Add(engine::WhileAlive(this, &VReward::ClosePressedHandle));
}

void VReward::OnDestroy() {
    _closedHook.Dispose();
}

void VReward::ClosePressedHandle() {
    // A copy: the callback may replace itself or destroy the window.
    const std::function<void()> callback = OnClosePressedCallback;
    if (callback) callback();
}

// An index past the end or an unset title is ignored, so a window may have fewer titles. The index
// must not be negative.
void VReward::ShowTitle(int index, bool value) {
    if (index < static_cast<int>(_resultTitles.size()) && _resultTitles[static_cast<std::size_t>(index)])
        _resultTitles[static_cast<std::size_t>(index)]->SetActive(value);
}

void VReward::SetAnimation(bool isWinner) {
    ShowTitle(WIN_TITLE, isWinner);
    ShowTitle(LOSE_TITLE, !isWinner);
    if (isWinner) {
        if (_gameHintText) _gameHintText->SetText("");
        // Clears rewards and message from an earlier use. A loss returns no such reset: it leaves
        // both as they were and changes only the titles and hint.
        Setup({}, "");
        return;
    }
    if (_gameHintText)
        _gameHintText->SetText(
            LocalizationService::Instance().GetValue(WorldConfigCacheService::Instance().RandomLoseHint()));
}

void VReward::Setup(const std::vector<SubclassReward>& rewards, const std::string& message) {
    if (_rewardsScroll) {
        // The whole scroll is hidden when there are no rewards, but the tiles are still updated so
        // that the list matches.
        _rewardsScroll->gameObject()->SetActive(!rewards.empty());
        if (engine::RectTransform* content = _rewardsScroll->content()) {
            const auto& items = WorldConfigCacheService::Instance().ConsumableItems();
            CollectionInstantiator<>::Update<ListItemPresenter>(
                *content->transform(), rewards, [&items](ListItemPresenter* tile, const SubclassReward& reward) {
                    // Checked first because the entry is dereferenced in the next step.
                    if (items.ContainsKey(reward.Id)) {
                        tile->Setup(reward, *items.Get(reward.Id));
                    } else {
                        // Unknown to this configuration: the stand-in icon with the count.
                        tile->SetIcon(ListItemPresenter::UNKNOWN_ITEM_ICON);
                        if (ListItemCount* counted = tile->ViewCount()) counted->SetCountCompact(reward.Count);
                    }
                    // Done for known and unknown items alike, and only where the tile carries a
                    // hint.
                    if (auto* hint = tile->gameObject()->GetComponent<UiElementWithHint>()) hint->SetDetailInfo(reward);
                });
        }
    }
    // Outside the scroll's block, so the message appears even in a window without a reward list.
    if (_text) _text->SetText(message);
}

void VReward::Visit(engine::Visitor& visitor) {
    IRewardWindow::Visit(visitor);
    visitor.References("_resultTitles", _resultTitles);
    visitor.Reference("_rewardsScroll", _rewardsScroll);
    visitor.Reference("_gameHintText", _gameHintText);
    visitor.Reference("_text", _text);
}
