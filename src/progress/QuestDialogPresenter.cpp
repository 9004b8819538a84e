/*
 * Runs one mission-quest dialog from filling its view to closing it. Process writes the quest into
 * the view and subscribes to the button; a press may first start a one-time tutorial splash, then
 * either closes the dialog or claims the reward. A claim queues its requests between BatchStart
 * and BatchEnd, and the answers update the quest cache, the inventory and sometimes the town. The
 * dialog closes when the batch ends, whether it succeeded or failed.
 */
#include "progress/QuestDialogPresenter.h"

#include <algorithm>
#include <memory>

#include "core/audio/AudioService.h"
#include "core/audio/InterfaceSound.h"
#include "core/bundles/AssetBundlesManager.h"
#include "core/storage/DataStorageService.h"
#include "core/text/LocalizationService.h"
#include "creatures/InventoryService.h"
#include "engine/core/Debug.h"
#include "engine/core/LifecycleTrigger.h"
#include "engine/core/WhileAlive.h"
#include "net/MainServerService.h"
#include "net/api/ProfileGetQuestRewardResponse.h"
#include "net/api/ProfileItemsGetResponse.h"
#include "net/api/ProfileTownViewResponse.h"
#include "net/api/ServerRequest.h"
#include "progress/QuestDialog.h"
#include "progress/QuestsCacheService.h"
#include "town/BuildingsService.h"
#include "ui/dialogs/ServerRequestChain.h"
#include "ui/dialogs/VSplash.h"
#include "ui/loading/VLoadingOverlay.h"
#include "ui/windows/VWindowAnimation.h"
#include "ui/windows/WindowsService.h"

QuestDialog* QuestDialogPresenter::View() {
    // Looked up on first use and kept, so callers need not wait for any wake-up order. The result
    // is null if the object has no view.
    if (!_view) _view = GetComponent<QuestDialog>();
    return _view.Get();
}

rx::Observable<rx::Unit> QuestDialogPresenter::Process(const SubclassMissionQuest& quest) {
    // Drops the handler of an earlier call, so that one press does not act on two quests.
    _subscription.Dispose();
    LocalizationService& localization = LocalizationService::Instance();
    if (QuestDialog* view = View()) {
        view->SetTitle(localization.GetValue(quest.Name));
        view->SetDescription(localization.GetValue(quest.Description));
        view->SetIsCompletedQuest(quest.IsCompleted);
        view->SetRewards(quest.Reward);
        view->SetRequirements(quest.Tasks);
        if (engine::Button* button = view->CompleteButton()) {
            // The quest is captured by value, so the press acts on what the dialog shows even if
            // the cached record has been replaced since.
            _subscription =
                button->OnClickAsObservable().Subscribe([this, quest](rx::Unit) { PressHandle(quest); });
            rx::AddTo(_subscription, *this);
        }
        view->SetButtonLabel(quest.IsCompleted ? GET_REWARD_LABEL : OK_LABEL);
    }
    InterfaceSound::Play(AudioService::SOUND_WINDOW);
    return engine::LifecycleTrigger::Of(*gameObject()).OnDestroyAsObservable();
}

void QuestDialogPresenter::PressHandle(const SubclassMissionQuest& quest) {
    QuestDialog* view = View();
    if (view && view->CompleteButton()) {
        // The first press disables the button, and a press that still arrives afterwards stops
        // here, so the reward is requested once per dialog.
        if (!view->CompleteButton()->interactable()) return;
        view->CompleteButton()->SetInteractable(false);
    }
    // This comes before the claim because it checks that the first quest is still open in the
    // cache, which the claim's answer may change.
    TryShowFirstQuestSplash();
    CompleteButtonPressedHandle(quest);
}

void QuestDialogPresenter::TryShowFirstQuestSplash() {
    const auto& quests = QuestsCacheService::Instance().MissionQuestItems();
    const bool firstQuestOpen = std::any_of(quests.begin(), quests.end(), [](const auto& quest) {
        return quest && quest->Qid == FIRST_QUEST_ID && !quest->IsCompleted;
    });
    if (!firstQuestOpen) return;
    DataStorageService& storage = DataStorageService::Instance();
    // The stored flag tells whether the splash is still due; it is true until the splash has been
    // requested once.
    if (!storage.Get(FIRST_SHOWED_QUEST, true, false)) return;
    auto splashTemplate =
        AssetBundlesManager::Instance().LoadAssetAsync<engine::GameObject>(FIRST_SHOWED_QUEST_TUTORIAL_PATH);
    // Cleared without waiting for the load, so another press in the meantime does not start a
    // second splash.
    storage.Set(FIRST_SHOWED_QUEST, false, false);
    splashTemplate.Subscribe(
        [](const engine::Ref<engine::GameObject>& loaded) {
            if (!loaded) return;
            engine::GameObject* copy = engine::Object::Instantiate(loaded.Get());
            VSplash* splash = copy->GetComponent<VSplash>();
            if (!splash) {
                engine::Object::Destroy(copy);
                return;
            }
            if (engine::GameObject* container = engine::GameObject::Find(TUTORIALS_CONTAINER))
                copy->transform()->SetParent(container->transform(), false);
            // The handler must not rely on the raw pointer, since the copy may already be
            // destroyed when OK is pressed.
            const engine::Ref<engine::GameObject> weak(copy);
            rx::AddTo(splash->OnOk().Add([weak] {
                if (weak) engine::Object::Destroy(weak.Get());
            }),
                      *copy);
            WindowsService::Instance().ShowWindow(copy, WindowsService::ZERO_LEVEL, true, "", false);
        },
        [](std::exception_ptr error) { engine::Debug::LogException(error); });
}

void QuestDialogPresenter::Close() {
    if (auto* animation = GetComponent<VWindowAnimation>()) animation->CloseHandle();
}

void QuestDialogPresenter::CompleteButtonPressedHandle(const SubclassMissionQuest& quest) {
    // An open quest has nothing to claim, so its button only closes the dialog.
    if (!quest.IsCompleted) {
        Close();
        return;
    }
    InterfaceSound::Play(AudioService::SOUND_AWARD);
    VLoadingOverlay* overlay = VLoadingOverlay::Instance();
    if (overlay) overlay->SetIsVisible(true);
    const engine::Ref<VLoadingOverlay> overlayRef(overlay);

    MainServerService& server = MainServerService::Instance();
    server.BatchStart();
    // The answers are handed out in queue order before the batch's own stream yields.
    const SubclassBaseQuest claimed = quest;
    ServerRequest::ProfileGetQuestReward(quest.Type, quest.Qid)
        .Subscribe(
            [claimed](const ProfileGetQuestRewardResponse& answer) {
                // The reward is added only if the quest was still in the cache. A quest already
                // removed returns false, which keeps a reward from being counted twice.
                if (QuestsCacheService::Instance().DeleteQuest(claimed))
                    InventoryService::Instance().AddRewardItems(answer.Reward);
            },
            [](std::exception_ptr) {});
    // Claiming the first mission quest also reloads the town's buildings and decorations in the
    // same batch.
    if (quest.Type == QuestsCacheService::MISSION_TYPE && quest.Qid == FIRST_QUEST_ID) {
        ServerRequest::ProfileTownView().Subscribe(
            [](const ProfileTownViewResponse& town) {
                BuildingsService::Instance().UpdateBuildings(town.Buildings);
                BuildingsService::Instance().UpdateDecorations(town.Decorations);
            },
            [](std::exception_ptr) {});
    }
    // Queued after the claim, so the server's item list is applied on top of the reward added
    // locally and has the last word.
    ServerRequest::ProfileItemsGet({}).Subscribe(
        [](const ProfileItemsGetResponse& items) {
            InventoryService::Instance().ReplaceItemsByTags(items.Reward, {});
        },
        [](std::exception_ptr) {});

    // Both outcomes share this ending. The overlay is hidden even if the dialog is already gone,
    // while WhileAlive ties the closing call to the presenter's lifetime.
    const auto finish = [overlayRef, close = engine::WhileAlive(this, &QuestDialogPresenter::Close)] {
        if (overlayRef) overlayRef->SetIsVisible(false);
        close();
    };
    server.BatchEnd().Subscribe([finish](const MainServerService::BatchRecords&) { finish(); },
                                [finish](std::exception_ptr error) {
                                    ServerRequestChain::ShowError(error);
                                    finish();
                                });
}
