#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/profile/ProfileService.h"
#include "core/storage/DataStorageService.h"
#include "core/text/LocalizationService.h"
#include "engine/core/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/OnScreenKeyboard.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "guild/ChatChannel.h"
#include "guild/ChatPresenter.h"
#include "guild/ChatService.h"
#include "guild/VChatMessage.h"
#include "net/ServerConstants.h"
#include "net/api/ProfileEventsResponse.h"
#include "net/api/ServerRequest.h"
#include "support/RoundTrip.h"
#include "town/TownServerTest.h"
#include "town/VTownPanel.h"
#include "ui/dialogs/MessageBoxYN.h"
#include "ui/windows/VWindowAnimation.h"

namespace {

namespace json = boost::json;

constexpr const char* SEND = "chat.send_message_to_guild";
constexpr const char* TOPIC = "chat.guild_7";
constexpr const char* READ_KEY = "LAST_READ_MESSAGE_TIMESTAMP_guild_7";
// The player of the stand-in server, and a fellow member.
constexpr int PLAYER = 100234;
constexpr int ASH = 100300;
// The message the server pushes on the guild topic right after the client subscribes.
constexpr int SUBSCRIBED_PUSH = 503;
// Later than the whole history, whose last message is at 1717000070, so this push is the last row
// in time as well as in arrival.
constexpr std::int64_t SUBSCRIBED_PUSH_TIME = 1718000200;
// Eight earlier messages, ids 11 to 18, ten seconds apart.
constexpr int FIRST_ID = 11;
constexpr int HISTORY = 8;
constexpr std::int64_t FIRST_TIME = 1717000000;
// The list's geometry as the window lays it out.
constexpr float ROW_HEIGHT = 120.0f;
// The viewport holds a little over four rows (500 / 120), so a list begins to scroll at the fifth.
constexpr float VIEWPORT_HEIGHT = 500.0f;

// Id 11 gives 1717000000 and id 13 gives 1717000020, so a read time can be named by the message it
// belongs to.
std::int64_t TimeOf(int id) {
    return FIRST_TIME + (id - FIRST_ID) * 10;
}

// `from_me` is derived from the uid, so the flag and the sender cannot disagree.
json::object Message(int id, std::int64_t time, const std::string& text, int uid,
                     const std::string& name = "Ash", const std::string& avatar = "avatar_02", int rank = 1) {
    return {{"message_id", id},
            {"message", text},
            {"from_me", uid == PLAYER ? 1 : 0},
            {"time", time},
            {"user_info",
             json::object{{"uid", uid}, {"name", name}, {"avatar", avatar}, {"guild_rank_id", rank}}}};
}

// A count of zero or less gives an empty string.
std::string Repeat(const std::string& piece, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += piece;
    return text;
}

// The guild chat window of the town against the stand-in server, the player a guild member.
class ChatWindowTest : public TownServerTest {
protected:
    // Sets the switch without connecting. OpenTown connects, which leaves a test room to prepare
    // answers in between.
    void SetUp() override {
        TownServerTest::SetUp();
        switches.GuildMember = true;
    }

    // The `true` argument includes inactive objects: the window must still be found after closing,
    // when CloseChat waits for it to become inactive.
    static ChatPresenter* Chat() { return engine::Object::FindObjectOfType<ChatPresenter>(true); }
    // Paths are relative to the "Window" child; a wrong path gives null, which Shown tolerates and
    // the other helpers do not.
    static engine::Transform* Find(const std::string& path) {
        return Chat()->transform()->Find("Window/" + path);
    }
    // Looks at the object's own flag and not at its parents, so the marker's state can be read
    // even while the window is closed.
    static bool Shown(const std::string& path) {
        engine::Transform* object = Find(path);
        return object && object->gameObject()->activeSelf();
    }
    // Invokes the click handlers directly, without a hit test, so a press works here even on a
    // covered or hidden button.
    static void Press(const std::string& path) {
        Find(path)->GetComponent<engine::Button>()->onClick().Invoke();
    }
    static engine::InputField* Field() { return Find("Input")->GetComponent<engine::InputField>(); }
    static engine::ScrollRect* List() { return Find("Messages")->GetComponent<engine::ScrollRect>(); }
    // 1 is the top of the list and 0 the bottom.
    static float Position() { return List()->verticalNormalizedPosition(); }
    static bool Covered() {
        return Find("Block Edit Text")->GetComponent<engine::CanvasGroup>()->blocksRaycasts();
    }
    static ChatService::Channel Guild() { return ChatService::Instance().GetGuildChat(); }
    // The box may not have been created yet, which counts as not shown.
    static bool BoxShown() {
        return MessageBoxYN::Instance() && MessageBoxYN::Instance()->gameObject()->activeSelf();
    }

    // The rows shown, in order.
    static std::vector<VChatMessage*> Rows() {
        // Takes the children in sibling order and skips inactive ones, whether or not the window
        // itself is active.
        std::vector<VChatMessage*> rows;
        engine::Transform* content = Find("Messages/Content");
        for (int i = 0; i < content->childCount(); ++i)
            if (content->GetChild(i)->gameObject()->activeSelf())
                rows.push_back(content->GetChild(i)->GetComponent<VChatMessage>());
        return rows;
    }
    // The path starts at the row and must lead to an object that carries a Text.
    static engine::Text* Part(VChatMessage* row, const char* path) {
        return row->transform()->Find(path)->GetComponent<engine::Text>();
    }
    static std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (VChatMessage* row : Rows()) texts.push_back(Part(row, "Message/Bubble/Text")->text());
        return texts;
    }

    // The chat list: the eight earlier messages from Ash.
    void GiveHistory() {
        // Has to run before OpenTown, which fetches the list. The answer holds no notices and sets
        // a message limit of 200.
        json::array messages;
        for (int id = FIRST_ID; id < FIRST_ID + HISTORY; ++id)
            messages.push_back(Message(id, TimeOf(id), "old " + std::to_string(id), ASH));
        json::object chat{{"chat_id", "guild_7"},
                          {"name", "Wolves"},
                          {"messages", messages},
                          {"notifications", json::array{}}};
        fixtures->SetAnswer(
            "chat.get_chats",
            json::array{json::object{{"code", 0}, {"max_message_size", 200}, {"chats", json::array{chat}}}});
    }

    // The town open with the guild chat held and the server's push after the subscription
    // arrived; `readTime`, when given, saved as the chat's last read time before.
    void OpenTown(std::optional<std::int64_t> readTime = std::nullopt) {
        // The read time is stored before the town opens, because the unread state is worked out
        // when the chat list arrives.
        ASSERT_NO_FATAL_FAILURE(Connect());
        if (readTime) DataStorageService::Instance().Set(READ_KEY, *readTime, false);
        // The qualification is needed: a bare OpenTown() would call this method again without end.
        ASSERT_TRUE(TownServerTest::OpenTown()) << Host().LogText();
        // Waits for the push to be the last row, so that its arrival cannot disturb what a test
        // does next.
        ASSERT_TRUE(WaitFor([] {
            const auto guild = Guild();
            return guild && !guild->Messages().Empty() &&
                   guild->Messages()[guild->Messages().Count() - 1].MessageId == SUBSCRIBED_PUSH;
        })) << Host().LogText();
    }

    // The panel's chat button pressed and the window opened.
    void OpenChat() {
        auto* panel = engine::Object::FindObjectOfType<VTownPanel>();
        // The button is pressed only after the panel shows its chat part.
        ASSERT_TRUE(RunUntil([panel] { return panel->IsVisibleChat(); }));
        panel->transform()->Find("Chat Button")->GetComponent<engine::Button>()->onClick().Invoke();
        // Its list scrolls once the opening motion has ended.
        ASSERT_TRUE(RunUntil([] { return Chat()->GetComponent<VWindowAnimation>()->IsShowed(); }));
        RunFrames(2);
    }
    void CloseChat() {
        Press("Close Button");
        ASSERT_TRUE(RunUntil([] { return !Chat()->gameObject()->activeInHierarchy(); }));
    }

    // The texts sent so far, once everything sent before has reached the server.
    std::vector<std::string> Sent() {
        // The round trip makes an absent text meaningful: a message sent earlier would be in the
        // list by now. The list covers the whole test so far.
        EXPECT_TRUE(test_support::RoundTrip(Host()));
        std::vector<std::string> texts;
        for (const auto& call : Calls(SEND))
            texts.push_back(std::string(call.Arguments.at("message").as_string()));
        return texts;
    }
    // The values saved under the chat's last read time so far.
    std::vector<std::string> SavedReadTimes() {
        // Grows over the whole test, so a caller interested in one step has to cut off what was
        // there before it.
        EXPECT_TRUE(test_support::RoundTrip(Host()));
        std::vector<std::string> values;
        for (const auto& call : Calls("profile.set_client_data"))
            if (call.Arguments.at("key").as_string() == READ_KEY)
                values.push_back(std::string(call.Arguments.at("value").as_string()));
        return values;
    }

    // A push on the guild topic, handled once it has reached the channel.
    void Push(json::object event) {
        // Waits for exactly one more row, so this suits events the channel accepts; a dropped push
        // would end in a timeout.
        const int rows = Guild()->Messages().Count();
        server->Publish(TOPIC, event);
        ASSERT_TRUE(WaitFor([rows] { return Guild()->Messages().Count() == rows + 1; }));
    }
    // The time grows with the id, so id 600 gets 1718000800, later than every row before it.
    void PushMessage(int id, const std::string& text, int uid) {
        ASSERT_NO_FATAL_FAILURE(Push(
            json::object{{"code", 0}, {"new_message", Message(id, SUBSCRIBED_PUSH_TIME + id, text, uid)}}));
    }
};

// Sends one message twice over, once accepted and once refused. The window adds no row itself, so
// the text appears when the server's push brings it back, and a refusal opens a message box
// instead.
TEST_F(ChatWindowTest, ASentMessageShowsOnlyOnceTheServerPushesItBack) {
    struct Case {
        const char* name;
        const char* answer;  // null: the stand-in server's own
        bool echoed;
    };
    const std::vector<Case> cases = {
        {"answered", nullptr, true},
        {"refused", R"({"code": 2, "error": "muted", "user_text": [{"key": ["chat_muted"], "params": []}]})",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh client and server. The first TearDown closes what GoogleTest's
        // own SetUp opened, and the last SetUp is closed by its own TearDown, so the calls stay
        // paired.
        TearDown();
        SetUp();
        // The replacement answer is in place before the town connects.
        if (c.answer) Answer(SEND, c.answer);
        ASSERT_NO_FATAL_FAILURE(OpenTown());
        ASSERT_NO_FATAL_FAILURE(OpenChat());
        const std::vector<std::string> before = Texts();
        // The single row is the push after the subscription; at 120 high it fits well within the
        // viewport of 500.
        ASSERT_EQ(before, (std::vector<std::string>{"Ready for the boss tonight?"}));
        EXPECT_FALSE(Shown("Force Down")) << "a list shorter than the viewport has nowhere to scroll down to";

        Field()->SetText("Hi <b>all</b>");
        Press("Send Button");
        EXPECT_EQ(Field()->text(), "") << "cleared without waiting for the answer";
        EXPECT_EQ(Texts(), before) << "sending adds no row of its own";
        EXPECT_EQ(Sent(), (std::vector<std::string>{"Hi <b>all</b>"}));
        RunFrames(2);
        EXPECT_EQ(BoxShown(), !c.echoed);
        if (!c.echoed) {
            EXPECT_EQ(Texts(), before);
            // A refused message has no echo, so the checks on the new row are left out.
            continue;
        }
        ASSERT_EQ(Texts(), (std::vector<std::string>{"Ready for the boss tonight?", "Hi <b>all</b>"}));
        // Rows are appended on arrival, so the echo is the last one and the other member's message
        // the first.
        VChatMessage* own = Rows().back();
        EXPECT_FALSE(Part(own, "Message/Bubble/Text")->richText()) << "player text is shown as typed";
        // The player has no nick: the default one shows. Own rows keep the bubble unmirrored,
        // the avatar after it.
        EXPECT_EQ(Part(own, "Message/Bubble/Nick")->text(),
                  LocalizationService::Instance().GetValue(VChatMessage::DEFAULT_NICK_KEY));
        EXPECT_FLOAT_EQ(own->transform()->Find("Message/Bubble")->localScale().x, 1.0f);
        EXPECT_EQ(own->transform()->Find("Message/Avatar Holder")->GetSiblingIndex(), 1);
        VChatMessage* other = Rows().front();
        EXPECT_EQ(Part(other, "Message/Bubble/Nick")->text(), "Ash");
        // A horizontal scale of -1 mirrors the bubble of another member, and the avatar then comes
        // before it.
        EXPECT_FLOAT_EQ(other->transform()->Find("Message/Bubble")->localScale().x, -1.0f);
        EXPECT_EQ(other->transform()->Find("Message/Avatar Holder")->GetSiblingIndex(), 0);
        EXPECT_EQ(Part(other, "Message/Bubble/Role")->text(),
                  LocalizationService::Instance().GetValue("guild_roleid_1"));
        EXPECT_FALSE(Guild()->HasUnreadMessage()) << "the window is at the bottom: the echo is read";
    }
}

// Covers both ways through a long list: the marker goes to the first unread row, the scroll-down
// button back to the end. Opening the window marks the channel read, while the marker stays until
// it is used.
TEST_F(ChatWindowTest, TheMarkerJumpsToTheFirstUnreadRowAndShowingSavesTheLastReadTime) {
    GiveHistory();
    // Read up to the third message: the fourth row is the first unread one.
    ASSERT_NO_FATAL_FAILURE(OpenTown(TimeOf(FIRST_ID + 2)));
    // The saved time is that of id 13, and a message must be strictly later to be unread, which
    // makes 14 the first.
    EXPECT_EQ(Guild()->FirstUnreadMessageId(), FIRST_ID + 3);
    const std::vector<std::string> savedBefore = SavedReadTimes();

    ASSERT_NO_FATAL_FAILURE(OpenChat());
    EXPECT_TRUE(Shown("New Message"));
    EXPECT_FALSE(Guild()->HasUnreadMessage()) << "showing marks the channel read";
    // The presenter keeps its own copy of the id, so the marker still has a target after the
    // channel has been marked read.
    EXPECT_EQ(Chat()->FirstUnreadMessageId(), FIRST_ID + 3);
    std::vector<std::string> saved = SavedReadTimes();
    // Cuts off the values saved before the window opened, leaving what showing it has saved.
    saved.erase(saved.begin(), saved.begin() + static_cast<std::ptrdiff_t>(savedBefore.size()));
    EXPECT_EQ(saved, (std::vector<std::string>{std::to_string(SUBSCRIBED_PUSH_TIME)}))
        << "the time of the last row is saved";
    EXPECT_NEAR(Position(), 0.0f, 1e-4f) << "the list starts at the bottom";
    ASSERT_EQ(Rows().size(), static_cast<std::size_t>(HISTORY + 1));

    Press("New Message");
    // The fourth row's top, three rows down, at the top of the viewport.
    const float scrollable = (HISTORY + 1) * ROW_HEIGHT - VIEWPORT_HEIGHT;
    // Nine rows of 120 make 1080, so 580 can be scrolled. Three rows are 360, and 1 - 360 / 580
    // gives about 0.379.
    EXPECT_NEAR(Position(), 1.0f - 3 * ROW_HEIGHT / scrollable, 1e-3f);
    EXPECT_FALSE(Shown("New Message"));
    EXPECT_EQ(Chat()->FirstUnreadMessageId(), ChatChannel::NO_UNREAD);
    RunFrames(2);
    EXPECT_TRUE(Shown("Force Down")) << "away from the bottom the scroll-down button shows";
    Press("Force Down");
    RunFrames(2);
    EXPECT_NEAR(Position(), 0.0f, 1e-4f);
    EXPECT_FALSE(Shown("Force Down"));
}

// Whether a new row is read depends on the window being open and at the bottom. Elsewhere a
// member's message raises the marker, while the player's own echo does not.
TEST_F(ChatWindowTest, AnArrivingMessageIsReadAtTheBottomAndMarkedElsewhere) {
    // `marker` and `read` are separate results: the player's echo into a closed window shows no
    // marker, yet the channel still counts as unread.
    struct Case {
        const char* name;
        bool open;
        bool scrolledUp;
        int sender;
        bool marker;
        bool read;
    };
    const std::vector<Case> cases = {
        {"at the bottom", true, false, ASH, false, true},
        {"reading older rows", true, true, ASH, true, false},
        {"window closed, a member's message", false, false, ASH, true, false},
        {"window closed, the player's own echo", false, false, PLAYER, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        GiveHistory();
        // No earlier message is later than this read time. The push counts as unread all the same,
        // though its time equals the saved one, because a pushed row is not measured against it.
        ASSERT_NO_FATAL_FAILURE(OpenTown(SUBSCRIBED_PUSH_TIME));
        ASSERT_NO_FATAL_FAILURE(OpenChat());
        ASSERT_FALSE(Guild()->HasUnreadMessage());
        // The push after the subscription came unread: its marker leads to the last row.
        ASSERT_TRUE(Shown("New Message"));
        // Clears the marker, so that its state further down results from the new message alone.
        Press("New Message");
        RunFrames(2);
        ASSERT_FALSE(Shown("New Message"));
        // The last of nine rows begins at 960, beyond the 580 that can be scrolled, so the jump
        // ends at the bottom.
        ASSERT_NEAR(Position(), 0.0f, 1e-4f);
        if (c.scrolledUp) {
            List()->SetVerticalNormalizedPosition(1.0f);
            RunFrames(2);
            // Confirms that the window noticed the move away from the end; the new message must
            // then not pull the list down.
            ASSERT_TRUE(Chat()->ScrolManual());
        }
        if (!c.open) {
            ASSERT_NO_FATAL_FAILURE(CloseChat());
        }
        const int id = 600;
        ASSERT_NO_FATAL_FAILURE(PushMessage(id, "new", c.sender));
        RunFrames(2);
        EXPECT_EQ(Shown("New Message"), c.marker);
        EXPECT_EQ(Guild()->HasUnreadMessage(), !c.read);
        if (c.open && !c.scrolledUp) {
            EXPECT_NEAR(Position(), 0.0f, 1e-4f) << "kept at the bottom";
        }
        if (c.scrolledUp) {
            // The new row is the target because everything before it had already been read.
            EXPECT_EQ(Chat()->FirstUnreadMessageId(), id) << "the marker targets the new row";
        }
    }
}

// Runs the same rules through both ways of typing. Text is sent if it is not blank and has at most
// 200 UTF-16 units; refused text stays in the field, shortened to the limit when it came from the
// keyboard.
TEST_F(ChatWindowTest, BlankAndOverlongTextIsNeverSentFromTheFieldOrTheKeyboard) {
    // 101 of them make 202 units, over the limit of 200, although they are far fewer than 200
    // characters.
    const std::string emoji = "\xF0\x9F\x98\x80";  // two UTF-16 units
    struct Case {
        const char* name;
        bool keyboard;
        std::string text;
        bool sent;
        std::string fieldAfter;
    };
    // The field accepts 101 emoji because its own limit does not count UTF-16 units, and the send
    // is then refused. The keyboard's text is cut to 200 units, which leaves 100 whole emoji, and
    // is not sent in its shortened form.
    const std::vector<Case> cases = {
        {"field, a message", false, "hello", true, ""},
        {"field, empty", false, "", false, ""},
        {"field, blank", false, " \t  ", false, " \t  "},
        {"field, at the limit", false, Repeat("a", 200), true, ""},
        {"field, over the limit in UTF-16 units", false, Repeat(emoji, 101), false, Repeat(emoji, 101)},
        {"keyboard, a message", true, "hello", true, ""},
        {"keyboard, blank", true, "   ", false, "   "},
        {"keyboard, at the limit", true, Repeat("b", 200), true, ""},
        {"keyboard, over the limit", true, Repeat("c", 201), false, Repeat("c", 200)},
        {"keyboard, over the limit in UTF-16 units", true, Repeat(emoji, 101), false, Repeat(emoji, 100)},
    };
    // The platform is set before the window opens, so the window comes up in its phone layout with
    // the write button.
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    ASSERT_NO_FATAL_FAILURE(OpenTown());
    ASSERT_NO_FATAL_FAILURE(OpenChat());
    ASSERT_TRUE(Shown("Write Button")) << "phones type on the on-screen keyboard";
    // Sent() returns everything since the start, so each case is judged by whether the total grew
    // by one.
    std::size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A refused text stays in the field, so it is cleared before the next case.
        Field()->SetText("");
        if (c.keyboard) {
            Press("Write Button");
            auto keyboard = engine::OnScreenKeyboard::Current();
            ASSERT_NE(keyboard, nullptr);
            EXPECT_TRUE(keyboard->options().autocorrection);
            EXPECT_FALSE(keyboard->options().multiline);
            // The cover over the field is checked after two frames, both when the keyboard opens
            // and when it is done.
            RunFrames(2);
            EXPECT_TRUE(Covered()) << "the field takes no touch while the keyboard is open";
            keyboard->Done(c.text);
            RunFrames(2);
            EXPECT_FALSE(Covered());
        } else {
            Field()->SetText(c.text);
            Press("Send Button");
        }
        const std::vector<std::string> texts = Sent();
        ASSERT_EQ(texts.size(), sent + (c.sent ? 1 : 0));
        if (c.sent) {
            EXPECT_EQ(texts.back(), c.text);
        }
        sent = texts.size();
        EXPECT_EQ(Field()->text(), c.fieldAfter);
    }

    // A dismissed keyboard sends nothing and leaves the field alone.
    Field()->SetText("draft");
    Press("Write Button");
    // Cancelling also has to lift the cover, or the field would stay out of reach.
    engine::OnScreenKeyboard::Current()->Cancel();
    RunFrames(2);
    EXPECT_FALSE(Covered());
    EXPECT_EQ(Sent().size(), sent);
    EXPECT_EQ(Field()->text(), "draft");
}

// Two limits are at work: the field keeps the 200 it got when the window first opened, while
// sending checks the chat's current limit. With that limit lowered to 10, eleven characters fit
// the field but are refused, and ten go through.
TEST_F(ChatWindowTest, ALaterChatListKeepsTheFieldLimitButNothingGoesPastTheChatLimit) {
    ASSERT_NO_FATAL_FAILURE(OpenTown());
    ASSERT_NO_FATAL_FAILURE(OpenChat());
    EXPECT_EQ(Field()->characterLimit(), 200);
    // A later chat list with a smaller limit, as after a change of guild.
    ChatService::Instance().SetMaxMessageSize(10);
    // Closing and opening again shows that a second opening does not refresh the field's limit
    // either.
    CloseChat();
    ASSERT_NO_FATAL_FAILURE(OpenChat());
    EXPECT_EQ(Field()->characterLimit(), 200);
    Field()->SetText(Repeat("x", 11));
    Press("Send Button");
    EXPECT_TRUE(Sent().empty());
    Field()->SetText(Repeat("x", 10));
    Press("Send Button");
    // The whole list is compared, so the refused text of eleven characters was not sent later
    // either.
    EXPECT_EQ(Sent(), (std::vector<std::string>{Repeat("x", 10)}));
}

// The service stores a limit of zero or below as given, and the window falls back to the default
// when it sets up its field.
TEST_F(ChatWindowTest, AChatLimitOfNothingKeepsTheDefaultLimit) {
    for (const int given : {0, -5}) {
        SCOPED_TRACE(given);
        TearDown();
        SetUp();
        Answer("chat.get_chats",
               R"({"code": 0, "chats": [{"chat_id": "guild_7", "name": "Wolves", "messages": [],
            "notifications": []}], "max_message_size": )" +
                   std::to_string(given) + "}");
        ASSERT_NO_FATAL_FAILURE(OpenTown());
        ASSERT_EQ(ChatService::Instance().MaxMessageSize(), given);
        ASSERT_NO_FATAL_FAILURE(OpenChat());
        // The field would read 0 as no limit at all.
        EXPECT_EQ(Field()->characterLimit(), ChatService::DEFAULT_MAX_MESSAGE_SIZE);
        // One character over the default: the field cuts it off, so a text of exactly the default
        // length is sent.
        Field()->SetText(Repeat("y", ChatService::DEFAULT_MAX_MESSAGE_SIZE + 1));
        Press("Send Button");
        EXPECT_EQ(Sent(), (std::vector<std::string>{Repeat("y", ChatService::DEFAULT_MAX_MESSAGE_SIZE)}));
    }
}

// Pushes a message and a notice with extreme numbers and markup in their texts, then checks that
// they appear literally and that the window can still send and receive.
TEST_F(ChatWindowTest, AHostilePushIsShownAsPlainTextWithoutFailing) {
    ASSERT_NO_FATAL_FAILURE(OpenTown());
    ASSERT_NO_FATAL_FAILURE(OpenChat());
    // Ten characters repeated 2000 times make 20000. The limit on message size applies to sending,
    // so the received text is shown uncut.
    const std::string huge = Repeat("<size=300>", 2000);
    ASSERT_NO_FATAL_FAILURE(
        Push(json::object{{"code", 0},
                          {"new_message", Message(-7, std::numeric_limits<std::int64_t>::max(), huge, ASH,
                                                  "<color=red>Mallory</color>", "../../../etc",
                                                  std::numeric_limits<int>::max())}}));
    // The time is the smallest 64-bit value and the text key is itself markup, so the notice row
    // has to cope with both.
    ASSERT_NO_FATAL_FAILURE(Push(json::object{
        {"notification",
         json::object{{"message_id", 601},
                      {"code", 1},
                      {"time", std::numeric_limits<std::int64_t>::min()},
                      {"notification_msg", json::array{json::object{{"key", json::array{"<b>x</b>"}},
                                                                    {"params", json::array{}}}}}}}}));
    RunFrames(2);
    const std::vector<VChatMessage*> rows = Rows();
    // The rows are the push after the subscription, the message and the notice, in order of
    // arrival.
    ASSERT_EQ(rows.size(), 3u);
    VChatMessage* message = rows[1];
    EXPECT_EQ(Part(message, "Message/Bubble/Text")->text(), huge);
    EXPECT_FALSE(Part(message, "Message/Bubble/Text")->richText());
    EXPECT_EQ(Part(message, "Message/Bubble/Nick")->text(), "<color=red>Mallory</color>");
    EXPECT_FALSE(Part(message, "Message/Bubble/Nick")->richText());
    EXPECT_EQ(Part(message, "Message/Bubble/Time")->text(), "") << "a time beyond the calendar shows no age";
    VChatMessage* notice = rows[2];
    // One row object serves both kinds: a notice hides the message part and shows the notification
    // strip.
    EXPECT_FALSE(notice->transform()->Find("Message")->gameObject()->activeSelf());
    auto* strip = notice->transform()->Find("Notification")->GetComponent<engine::Image>();
    ASSERT_TRUE(strip->gameObject()->activeSelf());
    engine::Text* noticeText = Part(notice, "Notification/Text");
    EXPECT_FALSE(noticeText->richText());
    // Code 1 marks a bad notice, so its text colour is the strip's own colour lightened by
    // BAD_LIGHT; it is computed here from the strip actually shown.
    const engine::Color lighted = VChatMessage::Lighted(strip->color(), VChatMessage::BAD_LIGHT);
    EXPECT_FLOAT_EQ(noticeText->color().r, lighted.r);
    EXPECT_FLOAT_EQ(noticeText->color().g, lighted.g);
    EXPECT_FLOAT_EQ(noticeText->color().b, lighted.b);
    EXPECT_EQ(Host().CountLog("", engine::LogType::Exception), 0) << Host().LogText();

    // The window goes on.
    Field()->SetText("still here");
    Press("Send Button");
    EXPECT_EQ(Sent(), (std::vector<std::string>{"still here"}));
    // The new row comes last although an earlier row carries the largest possible time, because
    // pushed rows are not sorted.
    ASSERT_TRUE(WaitFor([] { return Texts().back() == "still here"; }));
}

// Follows the loss of the guild from the server to the screen: the guild id disappears from the
// cached profile, the window closes, and the panel hides its chat part.
TEST_F(ChatWindowTest, TheWindowClosesWhenThePlayerIsNoLongerInTheGuild) {
    ASSERT_NO_FATAL_FAILURE(OpenTown());
    ASSERT_NO_FATAL_FAILURE(OpenChat());
    ASSERT_FALSE(Rows().empty());
    // The player is expelled: the server says so on the player's topic and the profile read
    // again has no guild.
    bool left = false;
    // Leaving through the API stands in for the expulsion; it makes the server's profile one
    // without a guild.
    ServerRequest::GuildsGuildMemberLeave().Subscribe([&](const BaseResponse&) { left = true; });
    ASSERT_TRUE(WaitFor([&] { return left; }));
    ProfileEventsResponse change;
    change.Type = ServerConstants::ProfileEvents::GUILD_CHANGES;
    // The event is handed straight to the service instead of coming through the topic, and the
    // cached profile changes some time later, hence the wait.
    ProfileService::Instance().ProcessProfileEvent(change);
    ASSERT_TRUE(WaitFor(
        [] { return ProfileService::Instance().ProfileCache->GuildId == ServerConstants::NO_GUILD_ID; }));
    ASSERT_TRUE(RunUntil([] { return !Chat()->gameObject()->activeInHierarchy(); })) << Host().LogText();
    EXPECT_FALSE(engine::Object::FindObjectOfType<VTownPanel>()->IsVisibleChat());
    // The channels dropped with the guild take their rows along.
    ChatService::Instance().UnsubscribeAll();
    // Rows() ignores whether the window is active, so an empty result means that the rows
    // themselves are gone and not merely out of sight.
    EXPECT_TRUE(Rows().empty());
}

}  // namespace
