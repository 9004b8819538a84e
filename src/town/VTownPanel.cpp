/*
 * Keeps the panel's badges in step with their sources and turns button presses into events. Setup
 * subscribes to the sources and holds the subscriptions in one group, which the next Setup empties
 * and OnDestroy disposes; each signal then ends in a Setup call on the button it concerns. Event
 * handlers and source callbacks may destroy the panel, so an AliveGuard tells whether members may
 * still be touched after such a call. The chat badge also keeps a message count and a flag that
 * mutes it.
 */
#include "town/VTownPanel.h"

#include <climits>

#include "core/audio/AudioService.h"
#include "core/audio/InterfaceSound.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "progress/MailService.h"
#include "progress/QuestsCacheService.h"
#include "ui/dialogs/VWarning.h"

bool VTownPanel::IsVisible() const {
    return gameObject()->activeSelf();
}

void VTownPanel::SetIsVisible(bool value) {
    Show(gameObject(), value);
}

void VTownPanel::Show(engine::GameObject* button, bool value) {
    if (button && button->activeSelf() != value) button->SetActive(value);
}

void VTownPanel::Setup(const BadgeSources& sources) {
    _badges.Clear();
    const engine::AliveGuard alive(this);

    if (sources.Quests)
        _badges.Add(
            sources.Quests->Subscribe(engine::WhileAlive(this, [](VTownPanel& me, NotificationState state) {
                me.SetupQuestsCount(state, HeldQuests());
            })));
    // A source may deliver its current state during Subscribe, and what that sets off can take the
    // panel, so no member is used before this test.
    if (!alive) return;

    if (UIWithNotice* mails = _mailsButton.Get()) {
        const rx::Disposable watch = MailService::Instance().OnChangedMails().Add(
            engine::WhileAlive(this, &VTownPanel::CheckMailNotifiction));
        // The subscription belongs to both the button's object and the group, and ends with
        // whichever goes first.
        rx::AddTo(watch, *mails->gameObject());
        _badges.Add(watch);
    }
    CheckMailNotifiction();

    if (sources.Chat)
        _badges.Add(sources.Chat->NewMessage.Subscribe(
            engine::WhileAlive(this, [](VTownPanel& me, rx::Unit) { me.ChatsNotifiction(); })));
    if (!alive) return;
    // An empty std::function throws when called, hence the test before the call. Without a chat
    // source the result is false.
    const bool unread = sources.Chat && sources.Chat->HasUnreadMessage && sources.Chat->HasUnreadMessage();
    if (!alive) return;
    // Must follow the subscription: replayed signals may already have raised the count and the
    // badge. With three replayed and nothing unread, the count goes from 3 back to 0.
    if (!unread) ResetChatNotifiction();

    // The lambda holds a copy of the source, because the caller's sources may be gone when a later
    // state arrives.
    if (sources.DailyRewards)
        _badges.Add(sources.DailyRewards->State.Subscribe(engine::WhileAlive(
            this, [source = *sources.DailyRewards](VTownPanel& me, NotificationState state) {
                me.DailyRewardsState(source, state);
            })));
}

void VTownPanel::DailyRewardsState(const DailyRewardsBadge& source, NotificationState state) {
    // The state is tested first and the quests last, so the quest list is scanned only when a
    // dialog is wanted.
    if (state == NotificationState::InProgress && source.NeedShowDialog && source.NeedShowDialog() &&
        DailyRewardsQuestCompleted()) {
        const engine::AliveGuard alive(this);
        OnDailyRewardsPressed.Raise();
        // The window was asked for: the service learns it even when the press took the panel.
        if (source.DialogShowed) source.DialogShowed();
        if (!alive) return;
    }
    if (_dailyRewardsButton) _dailyRewardsButton->Setup(state);
}

bool VTownPanel::DailyRewardsQuestCompleted() {
    for (const auto& quest : QuestsCacheService::Instance().MissionQuestItems())
        if (quest && quest->IsCompleted && quest->Qid == DAILY_REWARDS_QUEST) return true;
    return false;
}

int VTownPanel::HeldQuests() {
    // The quests in progress plus the completed ones: every quest the cache holds, the
    // empty daily slots included.
    const QuestsCacheService& quests = QuestsCacheService::Instance();
    // Widening the first term makes the whole sum long long, so it cannot overflow an int before
    // the clamp below.
    const long long count = static_cast<long long>(quests.DailyQuestItems().Count()) +
                            quests.MissionQuestItems().Count() + quests.OrderQuestItems().Count();
    return count > INT_MAX ? INT_MAX : static_cast<int>(count);
}

void VTownPanel::SetupQuestsCount(NotificationState state, int count) {
    if (_questsButton) _questsButton->Setup(state, count);
}

// Unread mail outranks read mail: of 5 mails with 2 unread the state is New, with none unread
// InProgress, and an empty store gives Nothing.
void VTownPanel::CheckMailNotifiction() {
    int unread = 0;
    const auto& mails = MailService::Instance().Mails();
    for (const auto& mail : mails)
        if (mail && !mail->Read) ++unread;
    const NotificationState state = unread > 0          ? NotificationState::New
                                    : mails.Count() > 0 ? NotificationState::InProgress
                                                        : NotificationState::Nothing;
    if (_mailsButton) _mailsButton->Setup(state);
}

void VTownPanel::ChatsNotifiction() {
    // A muted signal is not counted either.
    if (IgnoreNewMsgNotif) return;
    // Counted without end for as long as the run lasts: it stops at the largest value.
    if (_chatNewMsgCount < INT_MAX) ++_chatNewMsgCount;
    if (_chatsButton) _chatsButton->Setup(NotificationState::New);
}

void VTownPanel::ResetChatNotifiction() {
    _chatNewMsgCount = 0;
    if (_chatsButton) _chatsButton->Setup(NotificationState::Nothing);
}

void VTownPanel::OnClickQuestButton() {
    OnQuestsPressed.Raise();
}

// Read mail is enough to open the mailbox; the warning is for an empty store.
void VTownPanel::OnClickMailBox() {
    if (MailService::Instance().Mails().Count() > 0) {
        OnMailboxPressed.Raise();
        return;
    }
    if (VWarning* warning = VWarning::Instance()) warning->ShowWithLocalization(NO_MAILS_KEY);
}

void VTownPanel::OnClickChat() {
    // Done before the event, whose handlers may destroy the panel; the mute flag is set
    // afterwards, and only on a panel that is still there.
    ResetChatNotifiction();
    const engine::AliveGuard alive(this);
    OnChatPressed.Raise();
    if (alive) IgnoreNewMsgNotif = true;
}

void VTownPanel::OnClickGuild() {
    OnGuildPressed.Raise();
}

void VTownPanel::OnClickDailyRewards() {
    OnDailyRewardsPressed.Raise();
}

void VTownPanel::OnMapClick() {
    const engine::AliveGuard alive(this);
    InterfaceSound::Play(AudioService::SOUND_CLICK);
    if (alive) OnMapPressed.Raise();
}

void VTownPanel::OnPvpClick() {
    const engine::AliveGuard alive(this);
    InterfaceSound::Play(AudioService::SOUND_CLICK);
    if (alive) OnPvpPressed.Raise();
}

void VTownPanel::OnDestroy() {
    _badges.Dispose();
}

void VTownPanel::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Field("_chatNewMsgCount", _chatNewMsgCount);
    visitor.Reference("_chatsButton", _chatsButton);
    visitor.Reference("_mailsButton", _mailsButton);
    visitor.Reference("_dailyRewardsButton", _dailyRewardsButton);
    visitor.Reference("_pvpButton", _pvpButton);
    visitor.Reference("_mapButton", _mapButton);
    visitor.Reference("_questsButton", _questsButton);
    visitor.Field("IgnoreNewMsgNotif", IgnoreNewMsgNotif);
}
