/*
 * Drives the mailbox window from the server's answer to the visible rows, and back to the calls
 * the server receives. SetUp connects, loads the mails into MailService and builds the window, in
 * that order; OpenWindow then selects the first mail, if there is one, and its read goes out. The
 * tests act through the view, the action button or the CMailBox controller, and wait on the store
 * or the inventory because answers and pushes arrive later. Two derived fixtures override Connect
 * to script the peer, one refusing the read, the other pushing before it answers.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <string>
#include <vector>

#include "core/audio/InterfaceSound.h"
#include "core/profile/ProfileService.h"
#include "creatures/InventoryService.h"
#include "engine/core/GameObject.h"
#include "net/api/ProfileMailGetResponse.h"
#include "net/api/ServerRequest.h"
#include "progress/CMailBox.h"
#include "progress/MailBoxContent.h"
#include "progress/MailService.h"
#include "progress/ProgressViews.h"
#include "progress/VMailBox.h"
#include "support/StandInServerTest.h"
#include "support/TestHost.h"
#include "ui/DialogFixtures.h"
#include "ui/dialogs/MessageBoxYN.h"
#include "ui/items/ItemDetailsFixture.h"
#include "ui/windows/VWindowAnimation.h"

namespace {

using namespace progress_views;
using Strings = std::vector<std::string>;

// The mailbox as the town builds it, the store filled from the stand-in server's mail, the
// client connected to that server over a real socket.
class MailBoxTest : public StandInServerTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseInstantIcons();
        ui_fixtures::UseTexts({});
        InterfaceSound::SetPlayer([this](const std::string& sound) { sounds.push_back(sound); });
        // An empty inventory at the start means that the counts compared later are exactly what
        // the attachments added.
        InventoryService::Instance().SetupItems({});
        // Connect is virtual, so a derived fixture makes its own connection here, before the mails
        // are asked for.
        Connect();
        // The server answers in order: once the mail is answered, the topic is subscribed.
        bool loaded = false;
        ServerRequest::ProfileMailGet().Subscribe([&](const ProfileMailGetResponse& answer) {
            MailService::Instance().SetupMails(answer.Mail);
            loaded = true;
        });
        ASSERT_TRUE(WaitFor([&] { return loaded; }));
        BuildWindow();
    }

    // Subscribes to the profile's topic on top of the base connection, so that the MailChanges
    // events the tests publish reach the store.
    void Connect() override {
        StandInServerTest::Connect();
        ProfileService::Instance().Subscribe();
    }

    void BuildWindow() {
        window = MailBoxContent::Build(nullptr)->gameObject();
        view = window->GetComponent<VMailBox>();
    }

    // Opens the window as the town's button does and lets it start.
    void OpenWindow() {
        ASSERT_TRUE(CMailBox::Open());
        RunFrames(3);
        ASSERT_TRUE(window->activeSelf());
    }

    // Reads the rows in child order and skips the inactive ones, so a row hidden after a deletion
    // does not count: four mails with the first one deleted give three subjects.
    Strings RowSubjects() const {
        Strings subjects;
        Transform* grid = window->transform()->Find("Grid");
        for (int i = 0; i < grid->childCount(); ++i)
            if (grid->GetChild(i)->gameObject()->activeSelf())
                subjects.push_back(grid->GetChild(i)->Find("Subject")->GetComponent<engine::Text>()->text());
        return subjects;
    }
    // The selected mail's text in the detail panel.
    std::string MailText() const {
        return window->transform()
            ->Find("Panels/Right/Scroll/Content/Text")
            ->GetComponent<engine::Text>()
            ->text();
    }
    // The index counts every child of the grid, hidden ones included, unlike the list RowSubjects
    // returns; the two agree while hidden rows come after the shown ones.
    std::string RowIcon(int index) const {
        return SpriteName(
            window->transform()->Find("Grid")->GetChild(index)->Find("Icon")->GetComponent<engine::Image>());
    }
    Strings Ids() const {
        Strings ids;
        for (const auto& mail : MailService::Instance().Mails()) ids.push_back(mail->Id);
        return ids;
    }
    // Calls of the procedure the server has received, by message id.
    Strings Received(const std::string& procedure) const {
        // The procedure is compared first because at() throws when a call has no message_id, and
        // calls of other procedures need not carry one.
        Strings ids;
        for (const auto& call : server.Calls())
            if (call.Procedure == procedure)
                ids.push_back(std::string(call.Arguments.at("message_id").as_string()));
        return ids;
    }
    // A marker round trip: every answer sent before it has been handled.
    void Sync() {
        bool answered = false;
        ServerRequest::ProfileMailGet().Subscribe([&](const ProfileMailGetResponse&) { answered = true; });
        ASSERT_TRUE(WaitFor([&] { return answered; }));
    }
    // Calls the view's handler directly, past the button, so it runs whatever state the button is
    // in. With attachments left on the selected mail it takes them, otherwise it deletes the mail.
    void Press() { view->OnClickTakeAll(); }
    int Crystals() const { return InventoryService::Instance().GetCountItem("crystal"); }
    int Gold() const { return InventoryService::Instance().GetCountItem("gold"); }

    GameObject* window = nullptr;
    VMailBox* view = nullptr;
    std::vector<std::string> sounds;
};

// An unread mail keeps the action button off until the server has accepted the read; after that
// the row's icon and the button follow the mail's attachments.
TEST_F(MailBoxTest, OpeningSelectsTheFirstMailAndTheServerMarksItRead) {
    OpenWindow();
    // The second mail has no content in any language, yet it keeps its row, with an empty subject.
    EXPECT_EQ(RowSubjects(), (Strings{"Welcome", "", "Belohnung", "News"}));
    EXPECT_EQ(RowIcon(0), "unread");
    EXPECT_EQ(view->SelectedMail()->Id, "m-1f3a");
    EXPECT_EQ(MailText(), "Here is a gift.");
    EXPECT_FALSE(view->ActionButton()->Interactable());

    ASSERT_TRUE(WaitFor([&] { return MailService::Instance().Mails()[0]->Read; }));
    EXPECT_EQ(Received("profile.mail.read"), (Strings{"m-1f3a"}));
    // The icon goes from unread to items because the attachments are still there; it becomes empty
    // once they are taken.
    EXPECT_EQ(RowIcon(0), "items");
    EXPECT_TRUE(view->ActionButton()->Interactable());
    EXPECT_EQ(view->ActionButton()->StateIndex(), VMailBox::TAKE_STATE);
    EXPECT_TRUE(
        window->transform()->Find("Panels/Right/Scroll/Content/Attachments")->gameObject()->activeSelf());
    Transform* tile = window->transform()->Find("Panels/Right/Scroll/Content/Tiles")->GetChild(0);
    EXPECT_EQ(SpriteName(tile->Find("Icon")->GetComponent<engine::Image>()), "item/crystal");
    EXPECT_EQ(sounds, (Strings{"KestromAudio / Window"}));
    EXPECT_EQ(Failures(), 0) << Host().LogText();
}

TEST_F(MailBoxTest, TakingTurnsTheButtonToDeleteAndDeletingTheLastMailSelectsTheOneBefore) {
    OpenWindow();
    // The button comes on when the read is answered, so this waits out the request that opening
    // the window sent.
    ASSERT_TRUE(WaitFor([&] { return view->ActionButton()->Interactable(); }));
    Press();
    EXPECT_FALSE(view->ActionButton()->Interactable());
    ASSERT_TRUE(WaitFor([&] { return Crystals() == 100; }));
    EXPECT_EQ(Received("profile.mail.take"), (Strings{"m-1f3a"}));
    EXPECT_TRUE(MailService::Instance().Mails()[0]->Reward.empty());
    EXPECT_EQ(view->ActionButton()->StateIndex(), VMailBox::DELETE_STATE);
    EXPECT_TRUE(view->ActionButton()->Interactable());
    EXPECT_EQ(RowIcon(0), "empty");
    EXPECT_EQ(sounds.back(), "KestromAudio / Award");

    // Reward is empty by now, so the same call sends a delete this time.
    Press();
    ASSERT_TRUE(WaitFor([&] { return Ids().size() == 3; }));
    EXPECT_EQ(Received("profile.mail.delete"), (Strings{"m-1f3a"}));
    EXPECT_EQ(RowSubjects(), (Strings{"", "Belohnung", "News"}));
    // Index 0 of four was deleted, and the mail that moved up into index 0 is selected.
    EXPECT_EQ(view->SelectedMail()->Id, "m-1f3b");

    // The last mail: the selection moves to the one before it.
    view->SelectMail(2);
    EXPECT_EQ(view->SelectedMail()->Id, "m-2a08");
    // m-2a08 has no attachments, so one press deletes it. Index 2 of three goes and no mail moves
    // up into it, so the selection steps back to index 1, m-2a07.
    Press();
    ASSERT_TRUE(WaitFor([&] { return Ids().size() == 2; }));
    EXPECT_EQ(view->SelectedMail()->Id, "m-2a07");
    EXPECT_EQ(MailText(), "Gold.");
    EXPECT_EQ(Failures(), 0) << Host().LogText();
}

// The content binds the action button to the view: a press takes the selected mail's
// attachments.
TEST_F(MailBoxTest, APressOfTheActionButtonTakesTheSelectedMailsAttachments) {
    OpenWindow();
    ASSERT_TRUE(WaitFor([&] { return view->ActionButton()->Interactable(); }));
    view->ActionButton()->Button()->onClick().Invoke();
    ASSERT_TRUE(WaitFor([&] { return Crystals() == 100; }));
    EXPECT_EQ(Received("profile.mail.take"), (Strings{"m-1f3a"}));
    EXPECT_EQ(Failures(), 0) << Host().LogText();
}

// Pushed while the window is open: the view shows the pushed record, and a read, take or
// delete that addresses the record shown before the push (one on its way while the push
// came) reaches the store's record by the mail's id without an error.
TEST_F(MailBoxTest, AMailAPushReplacedWhileOpenIsReadTakenAndDeletedByItsId) {
    OpenWindow();
    ASSERT_TRUE(WaitFor([&] { return view->ActionButton()->Interactable(); }));
    // A copy of the handle, so it still points at the record from before the push when the store
    // puts another in its place.
    const MailService::Mail shown = MailService::Instance().Mails()[0];
    auto* controller = window->GetComponent<CMailBox>();
    auto push = [&](const std::string& mail) {
        server.Publish("player.100234",
                       boost::json::parse(R"({"type":"MailChanges","mail":[)" + mail + "]}"));
    };

    // The same id, but unread again, with another text and 30 crystals where the old record had
    // 100. The count of 30 after the take therefore shows that the pushed record was used and not
    // the handle passed in.
    push(R"({"id":"m-1f3a","read":false,"timestamp":1718000000,"mail_content":[{"locale":"en",
        "subject":"Welcome again","from":"Support","text":"More."}],"reward":[{"id":"crystal","count":30}]})");
    ASSERT_TRUE(WaitFor([&] { return RowSubjects()[0] == "Welcome again"; }));
    EXPECT_EQ(MailText(), "More.");
    EXPECT_EQ(view->SelectedMail()->MailContent[0].Subject, "Welcome again");

    controller->MarkReadMailHandle(shown);
    ASSERT_TRUE(WaitFor([&] { return MailService::Instance().Mails()[0]->Read; }));
    EXPECT_EQ(RowIcon(0), "items");
    controller->TakeAllFromMailHandle(shown);
    ASSERT_TRUE(WaitFor([&] { return Crystals() == 30; }));
    EXPECT_TRUE(MailService::Instance().Mails()[0]->Reward.empty());
    EXPECT_EQ(view->ActionButton()->StateIndex(), VMailBox::DELETE_STATE);

    // With the reward empty, the delete below goes out by itself instead of in a batch with a
    // take.
    push(R"({"id":"m-1f3a","read":true,"timestamp":1718000000,"mail_content":[{"locale":"en",
        "subject":"Welcome, last","from":"Support","text":"Last."}],"reward":[]})");
    ASSERT_TRUE(WaitFor([&] { return RowSubjects()[0] == "Welcome, last"; }));
    controller->DeleteMailHandle(shown);
    ASSERT_TRUE(WaitFor([&] { return Ids().size() == 3; }));
    EXPECT_EQ(Ids(), (Strings{"m-1f3b", "m-2a07", "m-2a08"}));
    // One read came from opening the window and one from MarkReadMailHandle; pushing an unread
    // version into the open window sent none by itself.
    EXPECT_EQ(Received("profile.mail.read"), (Strings{"m-1f3a", "m-1f3a"}));
    EXPECT_EQ(Received("profile.mail.take"), (Strings{"m-1f3a"}));
    EXPECT_EQ(Received("profile.mail.delete"), (Strings{"m-1f3a"}));
    EXPECT_EQ(view->SelectedMail()->Id, "m-1f3b");
    EXPECT_EQ(Failures(), 0) << Host().LogText();
}

// No button asks for it today: deleting a mail that still has attachments takes them in
// the same batch first.
TEST_F(MailBoxTest, DeletingAMailWithAttachmentsTakesThemInOneBatchFirst) {
    OpenWindow();
    const MailService::Mail gift = MailService::Instance().Mails()[2];
    ASSERT_EQ(gift->Id, "m-2a07");
    window->GetComponent<CMailBox>()->DeleteMailHandle(gift);
    ASSERT_TRUE(WaitFor([&] { return Ids().size() == 3; }));
    // Collects the calls made inside the batch in the order the server recorded them. The flag is
    // not cleared, so calls of a second batch would join the list and fail the comparison.
    Strings batch;
    bool inBatch = false;
    for (const auto& call : server.Calls()) {
        if (call.Procedure == "batch.batch") inBatch = true;
        if (inBatch && call.InBatch)
            batch.push_back(call.Procedure + " " + std::string(call.Arguments.at("message_id").as_string()));
    }
    EXPECT_EQ(batch, (Strings{"profile.mail.take m-2a07", "profile.mail.delete m-2a07"}));
    EXPECT_EQ(Gold(), 50);
    EXPECT_EQ(sounds.back(), "KestromAudio / Award");
    EXPECT_EQ(Ids(), (Strings{"m-1f3a", "m-1f3b", "m-2a08"}));
}

TEST_F(MailBoxTest, AMailPushedIntoAnEmptyMailboxShowsTheListAndSelectsNothing) {
    MailService::Instance().SetupMails({});
    OpenWindow();
    EXPECT_TRUE(window->transform()->Find("NoLetters")->gameObject()->activeSelf());
    EXPECT_FALSE(window->transform()->Find("Panels/Right")->gameObject()->activeSelf());
    Press();
    EXPECT_TRUE(Host().HasLog(VMailBox::NO_MAIL_SELECTED_WARNING));

    server.Publish("player.100234",
                   boost::json::parse(R"({"type":"MailChanges","mail":[{"id":"m-9","read":true,
        "timestamp":1718000000,"mail_content":[{"locale":"en","subject":"Hi","from":"x","text":"y"}],"reward":[]}]})"));
    ASSERT_TRUE(WaitFor([&] { return MailService::Instance().Mails().Count() == 1; }));
    EXPECT_TRUE(window->transform()->Find("Grid")->gameObject()->activeSelf());
    EXPECT_FALSE(window->transform()->Find("NoLetters")->gameObject()->activeSelf());
    EXPECT_EQ(view->SelectedMail(), nullptr);
    // The next check is for an absence, so the round trip first lets a read that was already sent
    // reach the server's record.
    Sync();
    EXPECT_TRUE(Received("profile.mail.read").empty());
}

TEST_F(MailBoxTest, TheContentIsTheChosenLocalesThenEnglishThenTheFirst) {
    struct Case {
        const char* locale;
        const char* mail;
        const char* subject;
    };
    // m-2a08 and m-1f3a have Russian and English contents, so ru and en find their own and de
    // falls back to English. m-2a07 has no English content, so en ends at its first one,
    // Belohnung.
    const std::vector<Case> cases = {
        {"ru", "m-2a08", "Новости"}, {"en", "m-2a08", "News"},      {"ru", "m-1f3a", "Привет"},
        {"de", "m-1f3a", "Welcome"}, {"en", "m-2a07", "Belohnung"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.mail);
        SubclassTranslation translation;
        translation.Key = c.locale;
        LocalizationService::Instance().SetTranslation(translation);
        for (const auto& mail : MailService::Instance().Mails())
            if (mail->Id == c.mail) {
                EXPECT_EQ(VMailBox::GetMailContentByLocale(*mail)->Subject, c.subject);
            }
    }
    // A mail without any content gives a null pointer, so a caller has to test the result before
    // using it.
    for (const auto& mail : MailService::Instance().Mails())
        if (mail->Id == "m-1f3b") {
            EXPECT_EQ(VMailBox::GetMailContentByLocale(*mail), nullptr);
        }
}

// The same mailbox against a scripted peer that refuses reading for the player.
class MailBoxRefusalTest : public MailBoxTest {
protected:
    // The answers are scripted before SetUp asks for the mails. The list is the one the server
    // gives, so ids and row indexes match those of the base fixture.
    void Connect() override {
        ConnectToScriptedPeer();
        AnswerAsTheServer("profile.mail.get");
        harness->Answer("profile.mail.read",
                        R"({"code":2,"error":"no","user_text":[{"key":["mail_read_refused"],"params":[]}]})");
    }
};

TEST_F(MailBoxRefusalTest, ARefusedReadShowsTheMessageLeavesTheStoreAndKeepsTheButtonOff) {
    ui_fixtures::UseTexts({{"mail_read_refused", "Not now"}});
    // The message box has to exist before the window opens, because opening already sends the read
    // that is refused.
    auto* box = ui_fixtures::MakeBox<MessageBoxYN>("MESSAGE BOX");
    RunFrames(1);
    OpenWindow();
    ASSERT_TRUE(harness->WaitForCalls("profile.mail.read", 1));
    // A call that has reached the peer may still have its answer on the way; the round trip
    // ensures the refusal was handled before the checks.
    ASSERT_TRUE(harness->Sync());
    EXPECT_EQ(box->transform()->Find("Description")->GetComponent<engine::Text>()->text(), "Not now");
    EXPECT_FALSE(MailService::Instance().Mails()[0]->Read);
    EXPECT_EQ(RowIcon(0), "unread");
    EXPECT_FALSE(view->ActionButton()->Interactable());

    // Another mail selected: the button works again.
    view->SelectMail(3);
    // m-2a08 is already read and has nothing to take, so the button is on at once, in its delete
    // state.
    EXPECT_TRUE(view->ActionButton()->Interactable());
    EXPECT_EQ(view->ActionButton()->StateIndex(), VMailBox::DELETE_STATE);
}

// The same mailbox against a scripted peer that pushes the emptied mail on the player's
// topic before it answers the take (alone or in the delete's batch).
class MailBoxPushFirstTest : public MailBoxTest {
protected:
    // The pushes are built from the same mail answer the client loads, so their ids match the held
    // records. The peer's replies are scripted before the subscription and the mail request go
    // out.
    void Connect() override {
        harness = std::make_unique<ServerHarness>(Host());
        const boost::json::value& answer = (*server.Data().Answer("profile.mail.get"))[0];
        harness->Answer("profile.mail.get", boost::json::serialize(answer));
        harness->Answer("profile.mail.read", R"({"code":0})");
        // In WAMP, 32 is SUBSCRIBE and 33 SUBSCRIBED. The subscription id 5005 has to be the one
        // PushEmptied writes into its events, or the client could not match them to the topic.
        harness->Peer().On(32, {test_support::FakeWampPeer::Action::Send("[33,{id},5005]")});
        // The order of the actions is the point: first the event with the emptied mail, then the
        // RESULT (50) of the call.
        harness->Peer().OnCall(ServerHarness::Uri("profile.mail.take"),
                               {PushEmptied(answer, "m-1f3a"),
                                test_support::FakeWampPeer::Action::Send(R"([50,{id},{},[{"code":0}]])")});
        // One result covers the whole batch, with one code for the take and one for the delete.
        harness->Peer().OnCall(
            ServerHarness::Uri("batch.batch"),
            {PushEmptied(answer, "m-2a07"),
             test_support::FakeWampPeer::Action::Send(
                 R"([50,{id},{},[{"code":0,"response":[[{"code":0}],[{"code":0}]]}]])")});
        ProfileService::Instance().Subscribe();
        // Waits for the SUBSCRIBE to reach the peer and then for its answer to be handled, so that
        // a later event finds the subscription in place.
        ASSERT_TRUE(harness->WaitFor([&] { return harness->Peer().Messages(32).size() == 1; }));
        ASSERT_TRUE(harness->Sync());
    }
    void TearDown() override {
        harness.reset();
        MailBoxTest::TearDown();
    }
    // The server's push of the mail with that id, read and without attachments.
    static test_support::FakeWampPeer::Action PushEmptied(const boost::json::value& answer, const char* id) {
        // Filled with a copy of the held mail, so the answer itself keeps its attachments while
        // read and reward are overwritten here.
        boost::json::object mail;
        for (const auto& held : answer.at("mail").as_array())
            if (held.at("id").as_string() == id) mail = held.as_object();
        mail["read"] = true;
        mail["reward"] = boost::json::array{};
        const boost::json::object push{{"type", "MailChanges"}, {"mail", boost::json::array{mail}}};
        return test_support::FakeWampPeer::Action::Send("[36,5005,1,{},[" + boost::json::serialize(push) +
                                                        "]]");
    }
    std::unique_ptr<ServerHarness> harness;
};

// The client has to add what the mail held when the request went out. When the answer comes, the
// push has already emptied the store's record, and reading the reward only then would add nothing.
TEST_F(MailBoxPushFirstTest, TheAttachmentsAddedAreThoseOfTheMailTheTakeWasSentFor) {
    struct Case {
        const char* name;
        const char* mail;
        bool byButton;  // else the delete that takes first
        const char* call;
        const char* item;
        int count;
        Strings mailsLeft;
    };
    // Both cases run in turn on one window. The take leaves all four mails, the delete then
    // removes m-2a07; the items differ, so one case's count does not affect the other's.
    const Case cases[] = {
        {"the take of the selected mail", "m-1f3a", true, "profile.mail.take", "crystal", 100,
         {"m-1f3a", "m-1f3b", "m-2a07", "m-2a08"}},
        {"a delete that takes first, in one batch", "m-2a07", false, "batch.batch", "gold", 50,
         {"m-1f3a", "m-1f3b", "m-2a08"}},
    };
    OpenWindow();
    ASSERT_TRUE(WaitFor([&] { return view->ActionButton()->Interactable(); }));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.byButton) {
            ASSERT_EQ(view->SelectedMail()->Id, c.mail);
            Press();
        } else {
            MailService::Mail target;
            for (const auto& held : MailService::Instance().Mails())
                if (held->Id == c.mail) target = held;
            ASSERT_TRUE(target);
            window->GetComponent<CMailBox>()->DeleteMailHandle(target);
        }
        ASSERT_TRUE(harness->WaitForCalls(c.call, 1));
        ASSERT_TRUE(harness->Sync());
        EXPECT_EQ(InventoryService::Instance().GetCountItem(c.item), c.count)
            << "the push had emptied the held record before the answer came";
        EXPECT_EQ(Ids(), c.mailsLeft);
        for (const auto& held : MailService::Instance().Mails())
            if (held->Id == c.mail) {
                EXPECT_TRUE(held->Reward.empty());
            }
    }
    EXPECT_EQ(Failures(), 0) << Host().LogText();
}

}  // namespace
