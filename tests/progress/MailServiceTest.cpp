/*
 * Checks the mail store by itself, without a window or a server: how a full list, a push and the
 * read, take and delete steps change the held records. Two signals are watched side by side, the
 * list's own events through CollectionLog and the store's OnChangedMails through a counter,
 * because they do not fire for the same changes. Records are matched by mail id, so a handle from
 * before a push still reaches the record now held.
 */
#include "progress/MailService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/api/ProfileEventsResponse.h"
#include "net/api/ProfileMailGetResponse.h"
#include "progress/CollectionLog.h"
#include "support/RecordFixture.h"
#include "support/TestHost.h"

namespace {

using Strings = std::vector<std::string>;

// Gives each mail one content and a reward of 5 gold, so that emptying the reward is a visible
// change.
SubclassMail Mail(const std::string& id, const std::string& subject = "") {
    SubclassMail mail;
    mail.Id = id;
    mail.MailContent = {SubclassMailContent{}};
    mail.MailContent[0].Subject = subject;
    mail.Reward = {SubclassReward{5, "gold"}};
    return mail;
}

class MailStoreTest : public engine::testing::EngineTest {
protected:
    MailService& Store() { return MailService::Instance(); }
    void SetUp() override {
        EngineTest::SetUp();
        // Counts from before the first SetupMails, so a test that wants to count just its own
        // steps sets Changed back to 0.
        _changes = Store().OnChangedMails().Add([this] { ++Changed; });
    }
    std::vector<std::string> Subjects() const {
        Strings subjects;
        for (const auto& mail : MailService::Instance().Mails())
            subjects.push_back(mail->MailContent.empty() ? "" : mail->MailContent[0].Subject);
        return subjects;
    }
    int Changed = 0;

private:
    rx::Disposable _changes;
};

TEST_F(MailStoreTest, SetsUpFromTheStartUpAnswerAndMergesThePush) {
    const auto progress = LoadRecordFixture("progress.json");
    Store().SetupMails(BaseResponse::Parse<ProfileMailGetResponse>(progress.at("profile.mail.get")).Mail);
    EXPECT_EQ(Keys(Store().Mails()), (Strings{"m-1f3a", "m-1f3b"}));
    EXPECT_EQ(Store().Mails()[0]->Reward[0].Count, 100);
    EXPECT_EQ(Changed, 1);

    const auto push = RecordJson::FromJson<ProfileEventsResponse>(progress.at("player event MailChanges"));
    Store().Update(push.Mail);
    EXPECT_EQ(Keys(Store().Mails()), (Strings{"m-1f3a", "m-1f3b", "m-1f3c"}));
    EXPECT_EQ(Store().Mails()[2]->Timestamp, -1);
    EXPECT_EQ(Changed, 2);
}

TEST_F(MailStoreTest, SetupReplacesEverythingAndStillRaisesForAnEmptyList) {
    Store().SetupMails({Mail("a"), Mail("b")});
    // Created after the first setup, so it logs the second one alone: a single reset rather than a
    // removal for each mail.
    CollectionLog<SubclassMail> log(Store().Mails());
    Store().SetupMails({});
    EXPECT_TRUE(Store().Mails().Empty());
    EXPECT_EQ(log.Lines, (Strings{"reset"}));
    EXPECT_EQ(Changed, 2);
}

TEST_F(MailStoreTest, PushedMailReplacesByIdInPlaceOrIsAppended) {
    struct Case {
        const char* name;
        std::vector<SubclassMail> pushed;
        Strings events;
        Strings subjects;
    };
    // In the third case b1 replaces b0 and b2 then replaces b1, both at index 1, so the last one
    // wins with two list events but a single OnChangedMails. An empty push causes no list event
    // and still raises OnChangedMails once.
    const std::vector<Case> cases = {
        {"new id", {Mail("c", "c1")}, {"add 2 c"}, {"a0", "b0", "c1"}},
        {"held id", {Mail("a", "a1")}, {"replace 0 a>a"}, {"a1", "b0"}},
        {"same id twice",
         {Mail("b", "b1"), Mail("b", "b2")},
         {"replace 1 b>b", "replace 1 b>b"},
         {"a0", "b2"}},
        {"empty push", {}, {}, {"a0", "b0"}},
    };
    for (const auto& c : cases) {
        Store().SetupMails({Mail("a", "a0"), Mail("b", "b0")});
        Changed = 0;
        CollectionLog<SubclassMail> log(Store().Mails());
        Store().Update(c.pushed);
        EXPECT_EQ(log.Lines, c.events) << c.name;
        EXPECT_EQ(Subjects(), c.subjects) << c.name;
        EXPECT_EQ(Changed, 1) << c.name;
    }
}

TEST_F(MailStoreTest, ReadTakeAndDeleteWorkOnTheHeldRecord) {
    Store().SetupMails({Mail("a"), Mail("b")});
    Changed = 0;
    CollectionLog<SubclassMail> log(Store().Mails());
    const auto b = Store().Mails()[1];

    // The record is changed in place and announced as replaced by itself, hence b>b in the log;
    // the handle b sees the new value.
    EXPECT_TRUE(Store().MarkReadMail(b));
    EXPECT_TRUE(b->Read);
    EXPECT_EQ(Changed, 1);
    EXPECT_TRUE(Store().SetEmptyReward(b));
    EXPECT_TRUE(b->Reward.empty());
    EXPECT_EQ(Changed, 1);  // taking the attachments raises nothing
    Store().DeleteMail(b);
    EXPECT_EQ(Changed, 2);
    EXPECT_EQ(log.Lines, (Strings{"replace 1 b>b", "replace 1 b>b", "remove 1 b"}));

    // A record the store no longer holds, under any id it holds, changes nothing.
    EXPECT_FALSE(Store().MarkReadMail(b));
    EXPECT_FALSE(Store().SetEmptyReward(b));
    // Reading and emptying report an unknown mail by returning false, while deleting one throws,
    // with the id in the message.
    try {
        Store().DeleteMail(b);
        FAIL() << "deleting a mail not held must fail";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Try to delete mail with id b, but could find it");
    }
    EXPECT_EQ(log.Lines.size(), 3u);
    EXPECT_EQ(Changed, 2);
    EXPECT_EQ(Keys(Store().Mails()), (Strings{"a"}));
}

// The mailbox keeps the record it was shown; a push may have put a new one in its place.
TEST_F(MailStoreTest, AMailAPushReplacedIsReadEmptiedAndDeletedByItsId) {
    Store().SetupMails({Mail("a"), Mail("b")});
    const auto shown = Store().Mails()[1];
    Store().Update({Mail("b", "pushed")});
    const auto pushed = Store().Mails()[1];
    // The push put a different object under the same id, so a change seen through pushed cannot
    // have come from writing to shown.
    ASSERT_NE(shown, pushed);
    EXPECT_EQ(Store().Held(shown), pushed);
    Changed = 0;
    CollectionLog<SubclassMail> log(Store().Mails());

    EXPECT_TRUE(Store().MarkReadMail(shown));
    EXPECT_TRUE(pushed->Read);
    EXPECT_TRUE(Store().SetEmptyReward(shown));
    EXPECT_TRUE(pushed->Reward.empty());
    EXPECT_EQ(Subjects(), (Strings{"", "pushed"}));
    Store().DeleteMail(shown);
    EXPECT_EQ(log.Lines, (Strings{"replace 1 b>b", "replace 1 b>b", "remove 1 b"}));
    // The read and the delete raise it, the emptying does not.
    EXPECT_EQ(Changed, 2);
    EXPECT_EQ(Keys(Store().Mails()), (Strings{"a"}));
    EXPECT_EQ(Store().Held(shown), nullptr);
}

}  // namespace
