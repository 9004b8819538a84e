/*
 * Builds the inactive template of the mission-quest dialog in code. The view and presenter sit
 * together on the root object, where the presenter finds the view, and the visible parts go under
 * a content child. Each part is wired to the view by the name of the field that the view registers
 * in its Visit method.
 */
#include "progress/QuestDialogContent.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "progress/ProgressUi.h"
#include "progress/QuestDialog.h"
#include "progress/QuestDialogPresenter.h"
#include "ui/text/TextsStorage.h"
#include "ui/text/VLocalizationText.h"
#include "ui/windows/SceneUi.h"
#include "ui/windows/VWindowAnimation.h"

QuestDialogPresenter* QuestDialogContent::Build(engine::Transform* parent) {
    engine::GameObject* dialog = SceneUi::Ui("Quest Dialog", parent);
    // Made inactive first, so that every part wakes in a copy with its references set.
    dialog->SetActive(false);
    dialog->AddComponent<VWindowAnimation>();
    auto* view = dialog->AddComponent<QuestDialog>();
    auto* presenter = dialog->AddComponent<QuestDialogPresenter>();
    engine::Transform* content = SceneUi::Ui("Content", dialog->transform())->transform();
    SceneUi::Wire(*view, "_headerText", SceneUi::UiWith<engine::Text>("Header", content));
    SceneUi::Wire(*view, "_openHeader", SceneUi::Ui("Open Header", content));
    SceneUi::Wire(*view, "_completedHeader", SceneUi::Ui("Completed Header", content));
    SceneUi::Wire(*view, "_particlesBorder", SceneUi::Ui("Particles Border", content));
    SceneUi::Wire(*view, "_descriptionText", SceneUi::UiWith<engine::Text>("Description", content));
    SceneUi::Wire(*view, "_rewardsContainer", ProgressUi::MakeRewardTiles("Rewards", content));

    engine::Transform* requirements = SceneUi::Ui("Requirements", content)->transform();
    // This single row is the pattern for the requirement list, which is filled with one row per
    // task.
    engine::GameObject* row = SceneUi::Ui("Requirement", requirements);
    // The order matters: the view sets the task's description as the first text and its progress
    // as the second.
    row->AddComponent<TextsStorage>()->SetTextFields(
        {SceneUi::UiWith<engine::RichText>("Task", row->transform()),
         SceneUi::UiWith<engine::RichText>("Progress", row->transform())});
    SceneUi::Wire(*view, "_requirementsContainer", requirements);

    engine::Button* button = SceneUi::MakeButton("Complete Button", content);
    SceneUi::Wire(*view, "_completeButton", button);
    SceneUi::Wire(*view, "_buttonLabel", SceneUi::MakeLabel(button->transform()));
    // The template is returned still inactive; copies are switched on when shown.
    return presenter;
}
