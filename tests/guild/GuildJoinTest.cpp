/*
 * Drives the join tab of the guild window against a test server and compares what was asked of the
 * server with what the tab shows. A test connects, opens the window and lets it settle, then edits
 * the filter, picks a language or presses a row's join button. The recorded calls are read back
 * through Calls, the rows from the transform tree. Locale, answers and switches are set before
 * Connect, and results are read after Settle, except where the moment before the answer is what
 * counts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "guild/ChatService.h"
#include "guild/GuildWindowFixture.h"
#include "guild/VGuildElement.h"
#include "ui/widgets/VColorButton.h"

namespace {

constexpr const char* LIST = "guilds.guilds_list";
constexpr const char* JOIN = "guilds.guild_member_join";
constexpr const char* CHATS = "chat.get_chats";

class GuildJoinTest : public GuildWindowFixture {
protected:
    engine::Dropdown* Language() const { return Part<engine::Dropdown>("Join Tab/Language"); }
    engine::InputField* Filter() const { return Part<engine::InputField>("Join Tab/Name Filter"); }
    engine::Transform* Rows() const { return Find("Join Tab/Guilds Scroll/Guilds"); }
    // The list requests so far, as "language|name".
    std::vector<std::string> Asked() const {
        // Calls stay in the order sent, repeats included; an empty filter leaves nothing after the
        // bar, as in "en|".
        std::vector<std::string> asked;
        for (const auto& call : Calls(LIST))
            asked.push_back(Text(call.Arguments, "guild_lang") + "|" + Text(call.Arguments, "guild_name"));
        return asked;
    }
    // The rows shown: name, limit, and the join button's state.
    std::vector<std::string> Shown() const {
        std::vector<std::string> rows;
        for (int i = 0; i < Rows()->childCount(); ++i) {
            engine::Transform* row = Rows()->GetChild(i);
            // Hidden children are skipped here but counted by Row(), so an index into this list
            // fits Row() only while no hidden child stands before it.
            if (!row->gameObject()->activeSelf()) continue;
            const auto text = [row](const char* part) {
                return row->Find(part)->GetComponent<engine::Text>()->text();
            };
            rows.push_back(
                text("Name") + " " + text("Limit") + " " +
                std::to_string(row->Find("Join Button")->GetComponent<VColorButton>()->StateIndex()));
        }
        return rows;
    }
    VGuildElement* Row(int index) const { return Rows()->GetChild(index)->GetComponent<VGuildElement>(); }
    // Counts the subscriptions made to the topic so far; a later unsubscribe would not lower the
    // number.
    int Subscriptions(const std::string& topic) const {
        const std::vector<std::string> changes = server->TopicChanges();
        return static_cast<int>(std::count(changes.begin(), changes.end(), "subscribe " + topic));
    }
};

TEST_F(GuildJoinTest, TheListFollowsTheLanguageAndTheNameFilter) {
    ASSERT_NO_FATAL_FAILURE(Connect());
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(Settle());
    // The first set-up chose the locale's language; the field was empty.
    EXPECT_EQ(Language()->value(), 0);
    EXPECT_EQ(Asked(), (std::vector<std::string>{"en|"}));

    // The text is set silently, so the request must come from the end of editing, not from the
    // change of text.
    Filter()->SetTextWithoutNotify("Owl");
    Filter()->onEndEdit().Invoke("Owl");
    Language()->SetValue(1);
    ASSERT_NO_FATAL_FAILURE(Settle());
    // A later set-up asks for the chosen language without the field's text, which stays.
    window->Setup();
    EXPECT_TRUE(Shown().empty()) << "the rows go until the answer comes";
    ASSERT_NO_FATAL_FAILURE(Settle());
    // In order: the opening, the end of editing, the change of language with the filter still
    // applied, and the second Setup. The outer parentheses keep the commas inside the braces from
    // splitting the macro's arguments.
    EXPECT_EQ(Asked(), (std::vector<std::string>{"en|", "en|Owl", "ru|Owl", "ru|"}));
    EXPECT_EQ(Filter()->text(), "Owl");
    // Only the open guild with room joins at once; the name is shown as typed.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Dev Guild 2/30 0", "<b>Closed</b> Circle 10/30 1",
                                                 "Full House 30/30 1"}));
    // Shown() reads the raw string, which holds the tags either way; only this flag tells that
    // they are displayed literally.
    EXPECT_FALSE(Rows()->GetChild(1)->Find("Name")->GetComponent<engine::Text>()->richText());
}

TEST_F(GuildJoinTest, ALocaleWithoutAnOptionAsksForNothingUntilALanguageIsChosen) {
    Locale("de");
    ASSERT_NO_FATAL_FAILURE(Connect());
    ASSERT_NO_FATAL_FAILURE(Open());
    Filter()->SetTextWithoutNotify("Owl");
    Filter()->onEndEdit().Invoke("Owl");
    // Gives a wrongly sent request time to reach the server, without which the empty list below
    // would prove little.
    ASSERT_NO_FATAL_FAILURE(Settle());
    EXPECT_EQ(Language()->value(), -1);
    EXPECT_TRUE(Asked().empty());
    Language()->SetValue(1);
    ASSERT_NO_FATAL_FAILURE(Settle());
    // The filter typed while no language was chosen is not lost: it goes out with the first
    // request.
    EXPECT_EQ(Asked(), (std::vector<std::string>{"ru|Owl"}));
}

TEST_F(GuildJoinTest, JoiningMakesThePlayerAMemberWithTheGuildTabAndItsChatOnce) {
    ASSERT_NO_FATAL_FAILURE(Connect());
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(Settle());
    ASSERT_EQ(Tabs(), "Join* Create Leaderboard");
    const std::size_t before = server->Calls().size();
    // Connecting and opening read the profile too, so the check below compares against this count.
    const std::size_t profileReads = Calls("profile.get_info").size();
    Row(0)->OnClickJoin();
    ASSERT_NO_FATAL_FAILURE(Settle());
    // The tabs change only after the push and the new profile read, which may outlast one Settle.
    // The Settle after it lets late duplicates arrive before the calls are counted.
    ASSERT_TRUE(RunUntil([this] { return Tabs() == "Guild* Bosses Leaderboard"; })) << Tabs();
    ASSERT_NO_FATAL_FAILURE(Settle());

    // One batch of one command; the profile read again by the push, outside it.
    EXPECT_EQ(BatchedSince(before), (std::vector<std::string>{JOIN}));
    // Fatal, because the next line indexes the first call.
    ASSERT_EQ(Calls(JOIN).size(), 1u);
    EXPECT_EQ(Calls(JOIN)[0].Arguments.at("guild_id").as_int64(), 7);
    EXPECT_EQ(Calls("profile.get_info").size(), profileReads + 1);
    EXPECT_FALSE(Calls("profile.get_info").back().InBatch);
    EXPECT_EQ(ProfileService::Instance().ProfileCache->GuildId, 7);
    ASSERT_TRUE(ProfileService::Instance().GuildCache);
    EXPECT_EQ(ProfileService::Instance().GuildCache->GuildName, "Dev Guild");
    EXPECT_EQ(Part<engine::Text>("Guild Tab/Name")->text(), "Dev Guild");
    // The guild's chat taken once, the panel's chat button shown.
    EXPECT_EQ(Calls(CHATS).size(), 1u);
    ASSERT_NE(ChatService::Instance().GetGuildChat(), nullptr);
    EXPECT_EQ(Subscriptions("chat.guild_7"), 1);
    EXPECT_EQ(chatShown, 1);
    EXPECT_FALSE(Busy());
}

// A refusal is shown and changes nothing; the window stays usable; a requester takes no chat.
TEST_F(GuildJoinTest, ARefusedJoinOrARequestLeavesThePlayerWithoutAGuild) {
    struct Case {
        const char* name;
        bool refuse;
        const char* answer;
        bool box;
    };
    const std::vector<Case> cases = {
        {"refused", true, R"({"code": 0, "guild_id": 7, "guild_rank_id": 10})", true},
        {"asked to join", false, R"({"code": 0, "guild_id": 8, "guild_rank_id": 999})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once, so each case tears that down first; the last
        // SetUp is matched by the framework's own TearDown.
        TearDown();
        SetUp();
        Answer(JOIN, c.answer);
        switches.RefuseGuildJoin = c.refuse;
        ASSERT_NO_FATAL_FAILURE(Connect());
        ASSERT_NO_FATAL_FAILURE(Open());
        ASSERT_NO_FATAL_FAILURE(Settle());
        Row(0)->OnClickJoin();
        ASSERT_NO_FATAL_FAILURE(Settle());
        // A second round gives any follow-up to the answer, such as a chat request, time to show
        // up before its absence is checked.
        ASSERT_NO_FATAL_FAILURE(Settle());
        EXPECT_EQ(BoxShown(), c.box);
        if (c.box) {
            EXPECT_EQ(BoxText(), "The guild is full");
        }
        EXPECT_FALSE(Busy());
        EXPECT_EQ(Tabs(), "Join* Create Leaderboard");
        EXPECT_EQ(ProfileService::Instance().ProfileCache->GuildId, -1);
        EXPECT_TRUE(Calls(CHATS).empty());
        EXPECT_EQ(chatShown, 0);
        // The rows keep their join handlers.
        Row(1)->OnClickJoin();
        ASSERT_NO_FATAL_FAILURE(Settle());
        // Two calls in all: the first join and this one.
        EXPECT_EQ(Calls(JOIN).size(), 2u);
    }
}

}  // namespace
