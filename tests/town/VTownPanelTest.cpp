/*
 * Exercises the town panel from both sides: what it shows and what its buttons raise. One fixture
 * puts counting components on the panel and its buttons to see visibility changes; the other wires
 * the badges and records raised events and played sounds in a single log, so their order can be
 * compared. Badge tests fill the mail and quest services or hand Setup reactive sources, then read
 * the badge state. Setup subscribes and may deliver a current or replayed value at once, so
 * services and starting states have to be in place before it is called. The last tests destroy the
 * panel from inside its own callbacks.
 */
#include "town/VTownPanel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/audio/AudioService.h"
#include "core/audio/InterfaceSound.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "progress/MailService.h"
#include "progress/QuestsCacheService.h"
#include "rx/BehaviorSubject.h"
#include "rx/ReplaySubject.h"
#include "rx/Subject.h"
#include "support/TestHost.h"
#include "support/UiPrefabs.h"
#include "ui/ViewFields.h"
#include "ui/widgets/UIWithNotice.h"

namespace {

using engine::GameObject;

// Counts its object's switches on and off.
class Switches : public engine::MonoBehaviour {
public:
    // The tests read this as a baseline before they act, and compare the off count with absolute
    // numbers.
    int on = 0;
    int off = 0;

protected:
    void OnEnable() override { ++on; }
    void OnDisable() override { ++off; }
};

// Holds a panel with four button objects that are not yet linked to its fields, so that a test can
// choose between the wired and the unwired panel.
class VTownPanelTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        panel = GameObject::Create("Panels")->AddComponent<VTownPanel>();
        // The order is a contract: the index of a name here is its index in Properties() and the
        // argument of Button().
        for (const char* name : {"PvP", "Map", "Quests", "Chat"}) {
            GameObject* button = GameObject::Create(name, panel->transform());
            switches.push_back(button->AddComponent<Switches>());
        }
        // The panel's own counter goes last, matching the last entry of Properties(). Loops that
        // stop one short of the end leave it out.
        switches.push_back(panel->gameObject()->AddComponent<Switches>());
    }
    // Fills the panel's fields the way a scene would. PvP and map are held as plain objects,
    // quests and chat as badge components, so the visibility code has to cope with both kinds.
    void WireButtons() {
        ui_fixtures::SetField(*panel, "_pvpButton", Button(0)->gameObject());
        ui_fixtures::SetField(*panel, "_mapButton", Button(1)->gameObject());
        ui_fixtures::SetField(*panel, "_questsButton", Button(2)->gameObject()->AddComponent<UIWithNotice>());
        ui_fixtures::SetField(*panel, "_chatsButton", Button(3)->gameObject()->AddComponent<UIWithNotice>());
    }
    Switches* Button(int index) { return switches[static_cast<std::size_t>(index)]; }

    // A getter and setter pair, stored as callables so that one loop can run the same checks on
    // different properties.
    struct Property {
        const char* name;
        std::function<bool(VTownPanel&)> get;
        std::function<void(VTownPanel&, bool)> set;
    };
    static std::vector<Property> Properties() {
        return {{"pvp", &VTownPanel::IsVisiblePvp, &VTownPanel::SetIsVisiblePvp},
                {"map", &VTownPanel::IsVisibleMap, &VTownPanel::SetIsVisibleMap},
                {"quests", &VTownPanel::IsVisibleQuest, &VTownPanel::SetIsVisibleQuest},
                {"chat", &VTownPanel::IsVisibleChat, &VTownPanel::SetIsVisibleChat},
                {"panel", &VTownPanel::IsVisible, &VTownPanel::SetIsVisible}};
    }

    VTownPanel* panel = nullptr;
    std::vector<Switches*> switches;
};

TEST_F(VTownPanelTest, EachVisibilitySwitchesItsObjectOnlyWhenTheValueDiffers) {
    WireButtons();
    const std::vector<Property> properties = Properties();
    // The same index picks the property and the counter of the object it should switch.
    for (std::size_t i = 0; i < properties.size(); ++i) {
        const Property& p = properties[i];
        SCOPED_TRACE(p.name);
        Switches* target = switches[i];
        const int on = target->on;
        EXPECT_TRUE(p.get(*panel));
        // Starting from visible, the first true changes nothing, the first false switches off, the
        // second false changes nothing, the next true switches on and the last changes nothing.
        // Five calls thus give one switch off and one on.
        for (bool value : {true, false, false, true, true}) p.set(*panel, value);
        EXPECT_TRUE(p.get(*panel));
        EXPECT_EQ(target->off, 1);
        EXPECT_EQ(target->on, on + 1);
        // The other objects stay as they were.
        for (std::size_t j = 0; j + 1 < switches.size(); ++j)
            EXPECT_TRUE(j == i || switches[j]->gameObject()->activeSelf()) << j;
    }
}

TEST_F(VTownPanelTest, AButtonThatIsNotWiredIsIgnored) {
    const std::vector<Property> properties = Properties();
    // Stops before the panel entry, whose object is the panel itself and needs no wiring.
    for (std::size_t i = 0; i + 1 < properties.size(); ++i) {
        const Property& p = properties[i];
        SCOPED_TRACE(p.name);
        // Without a linked object the getter answers false, although a button of that name exists
        // as a child.
        EXPECT_FALSE(p.get(*panel));
        p.set(*panel, false);
        p.set(*panel, true);
        // The setter must not find the child by itself: it was never switched off.
        EXPECT_EQ(switches[i]->off, 0);
    }
    EXPECT_FALSE(panel->IgnoreNewMsgNotif);
}

// ----- the badges and the buttons -----

// A panel with every badge wired, as the town scene holds it, and the warning toast.
class PanelBadgesTest : public engine::testing::EngineTest {
protected:
    // The panel is wired before the handlers are added, and it is not set up here, because each
    // test supplies its own sources.
    void SetUp() override {
        EngineTest::SetUp();
        toast = test_support::MakeWarningToast();
        panel = GameObject::Create("Panels")->AddComponent<VTownPanel>();
        quests = Badge("_questsButton", "Quests");
        questsCount = SceneText("Count", quests->transform());
        // Gives the quests badge the text in which it shows its count.
        quests->Configure(nullptr, questsCount, true, nullptr);
        mails = Badge("_mailsButton", "Mail");
        chats = Badge("_chatsButton", "Chat");
        daily = Badge("_dailyRewardsButton", "Daily Rewards");
        ui_fixtures::SetField(*panel, "_pvpButton", GameObject::Create("PvP", panel->transform()));
        ui_fixtures::SetField(*panel, "_mapButton", GameObject::Create("Map", panel->transform()));
        // Sounds and events go into the same log, which is what lets a test see that a click
        // sounds before its event.
        InterfaceSound::SetPlayer([this](const std::string& name) { log.push_back("sound " + name); });
        // The init-capture gives each handler its own copy of the name, which must outlive this
        // loop.
        for (auto [event, name] : Events())
            handles.push_back((panel->*event).Add([this, name = std::string(name)] { log.push_back(name); }));
    }
    // The handlers write to this fixture, so they are released before the base class takes the
    // engine down.
    void TearDown() override {
        for (auto& handle : handles) handle.Dispose();
        EngineTest::TearDown();
    }
    // Creates a badge below the panel and links it to the named field, returning it so that a test
    // can read or preset its state.
    UIWithNotice* Badge(const char* field, const char* name) {
        auto* badge = GameObject::Create(name, panel->transform())->AddComponent<UIWithNotice>();
        ui_fixtures::SetField(*panel, field, badge);
        return badge;
    }
    static engine::Text* SceneText(const char* name, engine::Transform* parent) {
        return GameObject::Create(name, parent)->AddComponent<engine::Text>();
    }
    // Member pointers let SetUp subscribe to the seven events in one loop; the text beside each is
    // what lands in the log.
    static std::vector<std::pair<rx::Event<> VTownPanel::*, const char*>> Events() {
        return {{&VTownPanel::OnQuestsPressed, "quests"},
                {&VTownPanel::OnMailboxPressed, "mailbox"},
                {&VTownPanel::OnChatPressed, "chat"},
                {&VTownPanel::OnMapPressed, "map"},
                {&VTownPanel::OnPvpPressed, "pvp"},
                {&VTownPanel::OnGuildPressed, "guild"},
                {&VTownPanel::OnDailyRewardsPressed, "daily rewards"}};
    }
    static SubclassMail Mail(const std::string& id, bool read) {
        SubclassMail mail;
        mail.Id = id;
        mail.Read = read;
        return mail;
    }
    // Text left on a hidden toast counts as no toast, so an empty result means that nothing is
    // being shown.
    std::string Toast() const {
        return toast->gameObject()->activeInHierarchy() ? toast->text() : std::string();
    }

    engine::Text* toast = nullptr;
    VTownPanel* panel = nullptr;
    UIWithNotice* quests = nullptr;
    engine::Text* questsCount = nullptr;
    UIWithNotice* mails = nullptr;
    UIWithNotice* chats = nullptr;
    UIWithNotice* daily = nullptr;
    // The raised events and the played sounds, in order.
    std::vector<std::string> log;
    // Tests add their own handlers here too, and TearDown disposes of them together with those
    // from SetUp.
    std::vector<rx::Disposable> handles;
};

// The expected log is the full one, so an extra event or sound fails the case just as a missing
// one does.
struct ButtonCase {
    const char* name;
    std::function<void(VTownPanel&)> handler;
    std::vector<std::string> log;
};

TEST_F(PanelBadgesTest, EachButtonRaisesItsOwnEventAndTheMapAndPvpButtonsClickFirst) {
    // The mailbox button raises its event only when mail is held; one read mail is enough for
    // that.
    MailService::Instance().SetupMails({Mail("m1", true)});
    const std::string click = std::string("sound ") + AudioService::SOUND_CLICK;
    const std::vector<ButtonCase> cases = {
        {"quests", &VTownPanel::OnClickQuestButton, {"quests"}},
        {"mail", &VTownPanel::OnClickMailBox, {"mailbox"}},
        {"chat", &VTownPanel::OnClickChat, {"chat"}},
        {"guild", &VTownPanel::OnClickGuild, {"guild"}},
        {"daily rewards", &VTownPanel::OnClickDailyRewards, {"daily rewards"}},
        {"map", &VTownPanel::OnMapClick, {click, "map"}},
        {"pvp", &VTownPanel::OnPvpClick, {click, "pvp"}}};
    for (const ButtonCase& button : cases) {
        SCOPED_TRACE(button.name);
        log.clear();
        button.handler(*panel);
        EXPECT_EQ(log, button.log);
    }
    EXPECT_EQ(Toast(), "");
}

// One flag per held mail, true for read. An empty list stands for an empty mailbox.
struct MailCase {
    const char* name;
    std::vector<bool> read;
    NotificationState badge;
    bool opens;
};

// The badge has three outcomes: Nothing with no mail, InProgress when all held mail is read, New
// as soon as one is unread. The button depends only on whether there is mail, so read mail still
// opens the box.
TEST_F(PanelBadgesTest, TheMailBadgeCountsUnreadMailsAndTheButtonOpensOnlyOverMail) {
    const std::vector<MailCase> cases = {
        {"NoMail", {}, NotificationState::Nothing, false},
        {"ThreeRead", {true, true, true}, NotificationState::InProgress, true},
        {"OneUnread", {true, false, true}, NotificationState::New, true}};
    for (const MailCase& mail : cases) {
        SCOPED_TRACE(mail.name);
        std::vector<SubclassMail> held;
        // The id comes from the size before the push, giving m0, m1, m2.
        for (bool read : mail.read) held.push_back(Mail("m" + std::to_string(held.size()), read));
        // Clears the toast that the case without mail raised, which would otherwise be read as a
        // toast of the next case.
        toast->SetText("");
        // Held before the panel is set up: the badge takes it at once.
        MailService::Instance().SetupMails(held);
        // Presets a state other than the expected one, so the check passes only if Setup really
        // writes the badge.
        mails->Setup(mail.badge == NotificationState::New ? NotificationState::Nothing
                                                          : NotificationState::New);
        // No sources are passed: the mail badge is fed by the mail service.
        panel->Setup({});
        EXPECT_EQ(mails->NotificationState(), mail.badge);
        log.clear();
        panel->OnClickMailBox();
        EXPECT_EQ(log, mail.opens ? std::vector<std::string>{"mailbox"} : std::vector<std::string>{});
        EXPECT_EQ(Toast(), mail.opens ? "" : VTownPanel::NO_MAILS_KEY);
    }
    // Later changes of the mail reach the badge: a new unread mail, then every mail read.
    MailService::Instance().Update({Mail("m9", false)});
    EXPECT_EQ(mails->NotificationState(), NotificationState::New);
    for (const auto& held : MailService::Instance().Mails()) MailService::Instance().MarkReadMail(held);
    // The mails are still held, so the badge falls back to InProgress and not to Nothing.
    EXPECT_EQ(mails->NotificationState(), NotificationState::InProgress);
}

TEST_F(PanelBadgesTest, TheQuestsBadgeTakesEachStateWithTheCountOfEveryHeldQuest) {
    // One quest of each kind gives a count of 3. The mission is already completed and counts all
    // the same.
    SubclassDailyQuest slot;
    slot.Qid = "d1";
    slot.Type = "daily";
    SubclassMissionQuest mission;
    mission.Qid = "m1";
    mission.IsCompleted = true;
    SubclassDailyOrder order;
    order.Qid = "o1";
    QuestsCacheService::Instance().UpdateQuests(std::vector<SubclassMissionQuest>{mission},
                                                std::vector<SubclassDailyQuest>{slot},
                                                std::vector<SubclassDailyOrder>{order});
    // A BehaviorSubject hands its current value to a new subscriber, so the badge is New as soon
    // as Setup returns.
    const rx::BehaviorSubject<NotificationState> state(NotificationState::New);
    VTownPanel::BadgeSources sources;
    sources.Quests = state.AsObservable();
    panel->Setup(sources);
    EXPECT_EQ(quests->NotificationState(), NotificationState::New) << "the current state at once";
    EXPECT_EQ(questsCount->text(), "3");
    EXPECT_TRUE(questsCount->gameObject()->activeSelf());
    // The three quests are still in the cache; it is the state that hides the counter.
    state.OnNext(NotificationState::Nothing);
    EXPECT_EQ(quests->NotificationState(), NotificationState::Nothing);
    EXPECT_FALSE(questsCount->gameObject()->activeSelf()) << "nothing to see, no counter";
}

struct ChatCase {
    const char* name;
    // Signals the service raised before the panel listened.
    int earlier;
    // What the panel hears when it asks, during Setup, whether any channel holds unread messages.
    bool unread;
    NotificationState badge;
    int count;
};

// Signals from before Setup count only if something is still unread. With 3 earlier signals the
// count is 3 when unread and 0 when all is read; one more signal then makes it 4 or 1.
TEST_F(PanelBadgesTest, TheChatBadgeLightsOnEachSignalUnlessEveryChannelIsReadAtSetup) {
    const std::vector<ChatCase> cases = {{"NoSignal", 0, false, NotificationState::Nothing, 0},
                                         {"SignalsThenAllRead", 3, false, NotificationState::Nothing, 0},
                                         {"SignalsAndUnread", 3, true, NotificationState::New, 3}};
    for (const ChatCase& chat : cases) {
        SCOPED_TRACE(chat.name);
        // The earlier case's count goes, as on a new panel.
        panel->ResetChatNotifiction();
        // A ReplaySubject repeats its past signals to a late subscriber, which is how the earlier
        // ones reach the panel.
        const rx::ReplaySubject<rx::Unit> signals;
        for (int i = 0; i < chat.earlier; ++i) signals.OnNext(rx::Unit{});
        VTownPanel::BadgeSources sources;
        sources.Chat = VTownPanel::ChatBadge{signals.AsObservable(), [&chat] { return chat.unread; }};
        panel->Setup(sources);
        EXPECT_EQ(chats->NotificationState(), chat.badge);
        EXPECT_EQ(panel->ChatNewMsgCount(), chat.count);
        // The callback may still answer that all is read, but a signal arriving after Setup lights
        // the badge regardless.
        signals.OnNext(rx::Unit{});
        EXPECT_EQ(chats->NotificationState(), NotificationState::New);
        EXPECT_EQ(panel->ChatNewMsgCount(), chat.count + 1) << "one count per signal, the last setup's only";
    }
}

TEST_F(PanelBadgesTest, WhileTheChatIsOpenNewMessagesLeaveItsBadgeAlone) {
    // A plain Subject repeats nothing, so the badge changes only on the signals sent below.
    const rx::Subject<rx::Unit> signals;
    VTownPanel::BadgeSources sources;
    sources.Chat = VTownPanel::ChatBadge{signals.AsObservable(), [] { return false; }};
    panel->Setup(sources);
    signals.OnNext(rx::Unit{});
    ASSERT_EQ(chats->NotificationState(), NotificationState::New);

    // The press resets the badge before the controller opens the chat, then ignores.
    NotificationState atPress = NotificationState::New;
    // Looks at the panel in the middle of the press: the badge is already cleared, while the
    // ignore flag is still false and turns true only after the event.
    handles.push_back(panel->OnChatPressed.Add([&] {
        atPress = chats->NotificationState();
        EXPECT_FALSE(panel->IgnoreNewMsgNotif);
    }));
    panel->OnClickChat();
    EXPECT_EQ(atPress, NotificationState::Nothing);
    EXPECT_TRUE(panel->IgnoreNewMsgNotif);
    // Both signals arrive while the flag is set, so neither the badge nor the count moves.
    signals.OnNext(rx::Unit{});
    signals.OnNext(rx::Unit{});
    EXPECT_EQ(chats->NotificationState(), NotificationState::Nothing);
    EXPECT_EQ(panel->ChatNewMsgCount(), 0);

    // The chat has closed.
    panel->IgnoreNewMsgNotif = false;
    signals.OnNext(rx::Unit{});
    EXPECT_EQ(chats->NotificationState(), NotificationState::New);
    EXPECT_EQ(panel->ChatNewMsgCount(), 1);
}

// The window opens by itself when three things hold together: the state is InProgress, the
// callback says it is needed, and the unlocking quest is completed.
struct DailyCase {
    const char* name;
    NotificationState state;
    bool needShow;
    // The mission quests the cache holds: id and completed.
    std::vector<std::pair<const char*, bool>> missions;
    bool opens;
};

TEST_F(PanelBadgesTest, TheDailyRewardsWindowOpensByItselfOnlyInProgressAfterTheUnlockingQuest) {
    // The first case meets all conditions; each of the others breaks one, so a failure points to
    // the condition that was lost.
    const std::vector<DailyCase> cases = {
        {"InProgressAfterTheQuest", NotificationState::InProgress, true, {{"buying_ice_fairy", true}}, true},
        {"NewAfterTheQuest", NotificationState::New, true, {{"buying_ice_fairy", true}}, false},
        {"NothingAfterTheQuest", NotificationState::Nothing, true, {{"buying_ice_fairy", true}}, false},
        {"NotNeeded", NotificationState::InProgress, false, {{"buying_ice_fairy", true}}, false},
        {"QuestNotCompleted", NotificationState::InProgress, true, {{"buying_ice_fairy", false}}, false},
        {"AnotherQuestCompleted", NotificationState::InProgress, true, {{"wearing_item", true}}, false},
        {"NoQuest", NotificationState::InProgress, true, {}, false}};
    for (const DailyCase& day : cases) {
        SCOPED_TRACE(day.name);
        std::vector<SubclassMissionQuest> missions;
        for (auto [id, completed] : day.missions) {
            SubclassMissionQuest quest;
            quest.Qid = id;
            quest.IsCompleted = completed;
            missions.push_back(quest);
        }
        // Drops the quests of the previous case, so that a completed one cannot unlock this one.
        QuestsCacheService::Instance().ClearCache();
        QuestsCacheService::Instance().UpdateQuests(missions, std::nullopt, std::nullopt);
        log.clear();
        // Puts the badge in a known state, which the callback then reads to show that the new
        // state has not been written yet.
        daily->Setup(NotificationState::Nothing);
        const rx::BehaviorSubject<NotificationState> state(day.state);
        VTownPanel::BadgeSources sources;
        sources.DailyRewards = VTownPanel::DailyRewardsBadge{
            state.AsObservable(), [&day] { return day.needShow; },
            [this] {
                log.push_back("showed, badge " +
                              std::to_string(static_cast<int>(daily->NotificationState())));
            }};
        panel->Setup(sources);
        // The 0 is the Nothing preset above: the event comes first, then the callback, and the
        // badge changes only afterwards.
        const std::vector<std::string> opened = {"daily rewards", "showed, badge 0"};
        EXPECT_EQ(log, day.opens ? opened : std::vector<std::string>{})
            << "the window, then the service, then the badge";
        // The badge takes the state whether or not the window opened.
        EXPECT_EQ(daily->NotificationState(), day.state);
    }
}

// ----- re-entry -----

TEST_F(PanelBadgesTest, APressThatTakesThePanelLeavesNothingReadAfterIt) {
    for (auto [name, press] : std::vector<std::pair<const char*, std::function<void(VTownPanel&)>>>{
             {"chat", &VTownPanel::OnClickChat}, {"map", &VTownPanel::OnMapClick}}) {
        SCOPED_TRACE(name);
        // A new panel for each press, since the handler destroys it. It is not the fixture's
        // panel, so its events do not reach the log.
        VTownPanel* gone = GameObject::Create("Panels")->AddComponent<VTownPanel>();
        int raised = 0;
        // Bound to both events, so a count of 1 also shows that a press raises just one of them.
        const auto take = [&] {
            ++raised;
            engine::Object::Destroy(gone->gameObject());
        };
        const rx::Disposable chat = gone->OnChatPressed.Add(take);
        const rx::Disposable map = gone->OnMapPressed.Add(take);
        press(*gone);
        EXPECT_EQ(raised, 1);
    }
    // The sound's player takes the panel: the press raises nothing more.
    VTownPanel* gone = GameObject::Create("Panels")->AddComponent<VTownPanel>();
    int raised = 0;
    const rx::Disposable pvp = gone->OnPvpPressed.Add([&] { ++raised; });
    // Replaces the fixture's player. The sound plays before the event, so the panel is already
    // gone when the event would be raised, and the count stays 0.
    InterfaceSound::SetPlayer([&](const std::string&) { engine::Object::Destroy(gone->gameObject()); });
    gone->OnPvpClick();
    EXPECT_EQ(raised, 0);
}

TEST_F(PanelBadgesTest, ADailyRewardsOpeningThatTakesThePanelStillTellsTheService) {
    SubclassMissionQuest quest;
    quest.Qid = VTownPanel::DAILY_REWARDS_QUEST;
    quest.IsCompleted = true;
    QuestsCacheService::Instance().UpdateQuests(std::vector<SubclassMissionQuest>{quest}, std::nullopt,
                                                std::nullopt);
    // Destroys the panel in the middle of Setup, because the InProgress state below is delivered
    // on subscription and opens the window at once.
    handles.push_back(
        panel->OnDailyRewardsPressed.Add([this] { engine::Object::Destroy(panel->gameObject()); }));
    int showed = 0;
    const rx::BehaviorSubject<NotificationState> state(NotificationState::InProgress);
    VTownPanel::BadgeSources sources;
    sources.DailyRewards =
        VTownPanel::DailyRewardsBadge{state.AsObservable(), [] { return true; }, [&showed] { ++showed; }};
    panel->Setup(sources);
    // The callback has to run although the event before it took the panel away; otherwise the
    // service would not learn that the window was shown.
    EXPECT_EQ(showed, 1);
    EXPECT_EQ(state.HasObservers(), false) << "the gone panel's subscription ended";
}

}  // namespace
