/*
 * Fills a quest panel from a quest record and turns a press of its action button into one of three
 * events. Setup hands the quest to QuestActionButtonHelper, and the click handler later asks the
 * same helper for the button's state, so this view keeps no copy of it. Setup and SetupTasks write
 * to the same condition rows, so the last one called decides what they show.
 */
#include "progress/VQuestDetailView.h"

#include <string>

#include "core/audio/InterfaceSound.h"
#include "core/text/LocalizationService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"
#include "progress/QuestActionButtonHelper.h"
#include "progress/RewardTiles.h"
#include "ui/binding/CollectionInstantiator.h"
#include "ui/text/TextsStorage.h"

namespace {

std::string Localized(const std::string& key) {
    return LocalizationService::Instance().GetValue(key);
}

// Nothing is clamped: 3 of 10 gives "3 / 10", and 12 of 10 gives "12 / 10".
std::string Progress(int cur, int max) {
    return std::to_string(cur) + " / " + std::to_string(max);
}

}  // namespace

void VQuestDetailView::Setup(const SubclassBaseQuest& quest) {
    // Each reference is checked on its own, so a layout without one widget still gets the others
    // filled.
    if (_actionButton) QuestActionButtonHelper::SetState(quest, *_actionButton);
    if (_conditionsContainer)
        CollectionInstantiator<>::Update<TextsStorage>(
            *_conditionsContainer, quest.Tasks, [](TextsStorage* line, const SubclassTasks& task) {
                line->SetTexts({Localized(task.Desc), Progress(task.CurrentValue, task.ReachValue)});
            });
    if (_description) _description->SetText(Localized(quest.Description));
    if (_header) _header->SetText(Localized(quest.Name));
    if (_rewardsContainer) RewardTiles::Bind(*_rewardsContainer, quest.Reward);
}

void VQuestDetailView::SetupTasks(const std::vector<SubclassAchievements>& achievements) {
    if (!_conditionsContainer) return;
    CollectionInstantiator<>::Update<TextsStorage>(
        *_conditionsContainer, achievements, [](TextsStorage* line, const SubclassAchievements& achievement) {
            // Same text order as in Setup, description then progress, so both sources fit the same
            // row layout.
            line->SetTexts({Localized(achievement.Description),
                            Progress(achievement.CurrentValue, achievement.ReachValue)});
        });
}

void VQuestDetailView::OnClickActionButtondHandler() {
    if (!_actionButton) return;
    switch (QuestActionButtonHelper::StateOf(*_actionButton)) {
        case QuestActionButtonHelper::ButtonState::TakeReward:
            InterfaceSound::Play("KestromAudio / Award");
            // Hidden before the raise, so a handler that shows the button again is not overridden
            // afterwards.
            _actionButton->gameObject()->SetActive(false);
            _onClickReward.Raise();
            break;
        case QuestActionButtonHelper::ButtonState::GotoMap:
            _onClickGotoMap.Raise();
            break;
        case QuestActionButtonHelper::ButtonState::GotoBuilding:
            _onClickGotoBuilding.Raise();
            break;
    }
}

void VQuestDetailView::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_conditionsContainer", _conditionsContainer);
    visitor.Reference("_description", _description);
    visitor.Reference("_actionButton", _actionButton);
    visitor.Reference("_header", _header);
    visitor.Reference("_rewardsContainer", _rewardsContainer);
}
