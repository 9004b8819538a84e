#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "net/api/SubclassMissionQuest.h"
#include "rx/Disposable.h"
#include "rx/Observable.h"
#include "rx/Unit.h"

class QuestDialog;

// Shows one mission quest in the dialog: open (an OK button that closes it) or completed
// (a button that claims the reward in one batch with the reloads it needs, then closes).
class QuestDialogPresenter : public engine::MonoBehaviour {
public:
    static constexpr const char* FIRST_SHOWED_QUEST = "QuestDialog.FirstQuest";
    static constexpr const char* FIRST_SHOWED_QUEST_TUTORIAL_PATH =
        "Assets/ResourcesNotEmbeded/Tutorial/Prefabs/QuestDialog/SplashQuestDialogClosed";
    static constexpr const char* FIRST_QUEST_ID = "wearing_item";
    static constexpr const char* TUTORIALS_CONTAINER = "Canvas/Tutorials Container";
    static constexpr const char* GET_REWARD_LABEL = "get_reward_button_label";
    static constexpr const char* OK_LABEL = "button_ok";

    // Yields once, and completes, when the dialog's object is destroyed.
    rx::Observable<rx::Unit> Process(const SubclassMissionQuest& quest);
    void CompleteButtonPressedHandle(const SubclassMissionQuest& quest);

    QuestDialog* View();

private:
    void PressHandle(const SubclassMissionQuest& quest);
    void TryShowFirstQuestSplash();
    void Close();

    engine::Ref<QuestDialog> _view;
    rx::Disposable _subscription;
};
