#pragma once

#include <functional>
#include <optional>

#include "core/storage/NotificationState.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "rx/CompositeDisposable.h"
#include "rx/Event.h"
#include "rx/Observable.h"
#include "rx/Unit.h"
#include "ui/widgets/UIWithNotice.h"

// The town's button panel: one event per button for the town controller, the badges of the
// quests, mail, chat and daily rewards buttons, and the visibility of the panel and of
// single buttons. Each visibility setter acts only when the value differs; a button that
// is not wired is ignored.
class VTownPanel : public engine::MonoBehaviour {
public:
    static constexpr const char* NO_MAILS_KEY = "no_more_mails_label";
    // The mission quest after which the daily rewards window may open by itself.
    static constexpr const char* DAILY_REWARDS_QUEST = "buying_ice_fairy";

    // The chat's side of its badge.
    struct ChatBadge {
        // One value per new-message signal; earlier signals are replayed to a new listener.
        rx::Observable<rx::Unit> NewMessage;
        // Whether some held channel has a message the player has not read.
        std::function<bool()> HasUnreadMessage;
    };
    // The daily rewards' side of its badge.
    struct DailyRewardsBadge {
        // The badge state, the current one at once; re-sent when the window may open.
        rx::Observable<NotificationState> State;
        std::function<bool()> NeedShowDialog;
        std::function<void()> DialogShowed;
    };
    // Where the badges come from. A source left out keeps its badge at Nothing. The mail
    // badge reads the mail store itself, and the quests counter the quests cache.
    struct BadgeSources {
        // The quests badge state, the current one at once.
        std::optional<rx::Observable<NotificationState>> Quests;
        std::optional<ChatBadge> Chat;
        std::optional<DailyRewardsBadge> DailyRewards;
    };

    rx::Event<> OnQuestsPressed;
    rx::Event<> OnMailboxPressed;
    rx::Event<> OnChatPressed;
    rx::Event<> OnMapPressed;
    rx::Event<> OnPvpPressed;
    rx::Event<> OnGuildPressed;
    rx::Event<> OnDailyRewardsPressed;

    // While true, new chat messages leave the chat badge alone.
    bool IgnoreNewMsgNotif = false;

    // The panel's own object.
    bool IsVisible() const;
    void SetIsVisible(bool value);
    bool IsVisiblePvp() const { return IsShown(_pvpButton.Get()); }
    void SetIsVisiblePvp(bool value) { Show(_pvpButton.Get(), value); }
    bool IsVisibleMap() const { return IsShown(_mapButton.Get()); }
    void SetIsVisibleMap(bool value) { Show(_mapButton.Get(), value); }
    bool IsVisibleQuest() const { return IsShown(ObjectOf(_questsButton.Get())); }
    void SetIsVisibleQuest(bool value) { Show(ObjectOf(_questsButton.Get()), value); }
    bool IsVisibleChat() const { return IsShown(ObjectOf(_chatsButton.Get())); }
    void SetIsVisibleChat(bool value) { Show(ObjectOf(_chatsButton.Get()), value); }

    // Subscribes the badges, for the panel's lifetime (the mail badge for its button's). A
    // second call drops the first one's subscriptions.
    void Setup(const BadgeSources& sources);

    void CheckMailNotifiction();
    void ResetChatNotifiction();
    void ChatsNotifiction();
    void SetupQuestsCount(NotificationState state, int count);
    // New-message signals counted since the chat badge was last reset.
    int ChatNewMsgCount() const { return _chatNewMsgCount; }

    // Bound to the panel's buttons.
    void OnClickQuestButton();
    void OnClickMailBox();
    void OnClickChat();
    void OnClickGuild();
    void OnClickDailyRewards();
    void OnMapClick();
    void OnPvpClick();

    void Visit(engine::Visitor& visitor) override;

protected:
    void OnDestroy() override;

private:
    static engine::GameObject* ObjectOf(UIWithNotice* button) {
        return button ? button->gameObject() : nullptr;
    }
    static bool IsShown(const engine::GameObject* button) { return button && button->activeSelf(); }
    static void Show(engine::GameObject* button, bool value);
    static bool DailyRewardsQuestCompleted();
    static int HeldQuests();
    void DailyRewardsState(const DailyRewardsBadge& source, NotificationState state);

    int _chatNewMsgCount = 0;
    engine::Ref<UIWithNotice> _chatsButton;
    engine::Ref<UIWithNotice> _mailsButton;
    engine::Ref<UIWithNotice> _dailyRewardsButton;
    engine::Ref<engine::GameObject> _pvpButton;
    engine::Ref<engine::GameObject> _mapButton;
    engine::Ref<UIWithNotice> _questsButton;
    rx::CompositeDisposable _badges;
};
