/*
 * Fills the parts of the mission-quest dialog from values handed in by its presenter. Each setter
 * checks its own reference first, so a layout lacking a part simply leaves that part out. No quest
 * is kept here; the references are the only state.
 */
#include "progress/QuestDialog.h"

#include "core/text/LocalizationService.h"
#include "engine/core/Visitor.h"
#include "progress/RewardTiles.h"
#include "ui/binding/CollectionInstantiator.h"
#include "ui/text/TextsStorage.h"

void QuestDialog::OnEnable() {
    transform()->SetAsLastSibling();
}

void QuestDialog::SetTitle(const std::string& title) {
    if (_headerText) _headerText->SetText(title);
}

void QuestDialog::SetDescription(const std::string& description) {
    if (_descriptionText) _descriptionText->SetText(description);
}

void QuestDialog::SetIsCompletedQuest(bool completed) {
    if (_completedHeader) _completedHeader->SetActive(completed);
    if (_particlesBorder) _particlesBorder->SetActive(completed);
    if (_openHeader) _openHeader->SetActive(!completed);
}

void QuestDialog::SetRewards(const std::vector<SubclassReward>& rewards) {
    if (_rewardsContainer) RewardTiles::Bind(*_rewardsContainer, rewards);
}

void QuestDialog::SetRequirements(const std::vector<SubclassTasks>& tasks) {
    if (!_requirementsContainer) return;
    // Each task fills one row, description first and progress second, matching the order of the
    // row's text fields. A task at 3 of 5 reads "3 / 5".
    CollectionInstantiator<>::Update<TextsStorage>(
        *_requirementsContainer, tasks, [](TextsStorage* row, const SubclassTasks& task) {
            row->SetTexts({LocalizationService::Instance().GetValue(task.Desc),
                           std::to_string(task.CurrentValue) + " / " + std::to_string(task.ReachValue)});
        });
}

void QuestDialog::SetButtonLabel(const std::string& key) {
    // Takes a localization key, unlike the title and description, which arrive already translated.
    if (_buttonLabel) _buttonLabel->SetKeyLocalization(key);
}

void QuestDialog::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    // The template builder wires the parts by these same names, so renaming one means changing
    // both places.
    visitor.Reference("_headerText", _headerText);
    visitor.Reference("_openHeader", _openHeader);
    visitor.Reference("_completedHeader", _completedHeader);
    visitor.Reference("_particlesBorder", _particlesBorder);
    visitor.Reference("_rewardsContainer", _rewardsContainer);
    visitor.Reference("_requirementsContainer", _requirementsContainer);
    visitor.Reference("_completeButton", _completeButton);
    visitor.Reference("_buttonLabel", _buttonLabel);
    visitor.Reference("_descriptionText", _descriptionText);
}
