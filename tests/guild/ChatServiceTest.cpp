#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/storage/DataStorageService.h"
#include "core/text/LocalizationService.h"
#include "devserver/Switches.h"
#include "engine/core/LogType.h"
#include "guild/ChatService.h"
#include "net/MainServerService.h"
#include "net/api/ChatGetChatsResponse.h"
#include "net/api/ServerRequest.h"
#include "support/MainServerStart.h"
#include "support/StandInServerTest.h"

namespace {

namespace json = boost::json;

constexpr const char* GuildChat = "guild_7";
// The topic is "chat." followed by the chat id, so this constant and GuildChat have to change
// together.
constexpr const char* GuildTopic = "chat.guild_7";
// The stand-in server's guild chat: a message at 1718000000, a notice at 1718000100, and the
// message it publishes on the chat's topic right after each subscription.
constexpr int FirstMessage = 501;
constexpr int FirstNotice = 502;
constexpr int Published = 503;
constexpr std::int64_t FirstMessageTime = 1718000000;
constexpr std::int64_t FirstNoticeTime = 1718000100;
constexpr std::int64_t PublishedTime = 1718000200;

// Builds the payload of a message push with a fixed sender who is not the player, so a test varies
// just the id, the time and the text.
json::value MessagePush(int id, std::int64_t time, const std::string& text) {
    return json::object{{"code", 0},
                        {"new_message", json::object{{"message_id", id},
                                                     {"message", text},
                                                     {"from_me", 0},
                                                     {"time", time},
                                                     {"user_info", json::object{{"uid", 100300},
                                                                                {"name", "Ash"},
                                                                                {"avatar", "avatar_02"},
                                                                                {"guild_rank_id", 1}}}}}};
}

// Builds the payload of a notice push. Here the code sits inside the notification and tells the
// kind of notice: 1 arrives as NotificationCodeEnum::Bad. In a message push the code stands
// outside the message.
json::value NoticePush(int id, std::int64_t time, int code) {
    return json::object{
        {"notification", json::object{{"message_id", id},
                                      {"code", code},
                                      {"time", time},
                                      {"notification_msg",
                                       json::array{json::object{{"key", json::array{"chat_member_joined"}},
                                                                {"params", json::array{json::array{}}}}}}}}};
}

// Reduces a channel to its row ids in the order held, so one comparison checks the number of rows,
// their identity and their order.
std::vector<int> Ids(const ChatChannel& channel) {
    std::vector<int> ids;
    for (const CombineMessage& row : channel.Messages()) ids.push_back(row.MessageId);
    return ids;
}

// The chat service against the stand-in server, the player a guild member: the client is
// connected when the test starts; it fetches the chat list as the town does.
class ChatServiceTest : public StandInServerTest {
protected:
    // The switch is set before Connect, so the server already counts the player as a guild member
    // when the session begins.
    void SetUp() override {
        EngineTest::SetUp();
        devserver::Switches switches;
        switches.GuildMember = true;
        server.SetSwitches(switches);
        Connect();
    }

    // "chat.get_chats" answered and handed over in the callers' order; `applied` runs right
    // after, before anything else reaches the client.
    void FetchChats(const std::function<void()>& applied_ = nullptr) {
        // Two similar names: `applied_` is the caller's callback, while `applied` is the flag that
        // the wait below polls.
        bool applied = false;
        ServerRequest::ChatGetChats().Subscribe([&](const ChatGetChatsResponse& answer) {
            // The chats and the size limit are both in place before the callback runs, so a
            // callback sees the answer fully applied.
            ChatService::Instance().AddChats(answer.Chats);
            ChatService::Instance().SetMaxMessageSize(answer.MaxMessageSize);
            if (applied_) applied_();
            applied = true;
        });
        // A fatal assertion returns from this helper alone; the calling test goes on with its next
        // line after a timeout.
        ASSERT_TRUE(WaitFor([&] { return applied; }));
    }

    // Waits until the server has agreed to `count` subscriptions of the guild topic.
    void AwaitSubscriptions(std::size_t count) {
        // The count runs from the start of the test, over reconnects too, so a test that expects a
        // second subscription waits for 2 and not for 1.
        ASSERT_TRUE(server.WaitFor([&] { return Subscriptions("subscribe ") >= count; }));
    }
    // Compares whole entries, so `change` must end with its blank, and "unsubscribe chat.guild_7"
    // is not counted when asked for "subscribe ".
    std::size_t Subscriptions(const std::string& change) const {
        const auto changes = server.TopicChanges();
        return static_cast<std::size_t>(std::count(changes.begin(), changes.end(), change + GuildTopic));
    }

    // A call answered after everything the server sent before it (its pushes included).
    void RoundTrip() {
        // Gives a fixed point for checks that nothing happened: once this answer is in, an earlier
        // push has been delivered too.
        bool answered = false;
        ServerRequest::ProfileGetInfo().Subscribe([&](const ProfileGetInfoResponse&) { answered = true; });
        ASSERT_TRUE(WaitFor([&] { return answered; }));
    }

    // Null while the service holds no guild chat, as after a closed session.
    ChatService::Channel Guild() const { return ChatService::Instance().GetGuildChat(); }

    // The guild chat once the server's message after the subscription has arrived.
    ChatService::Channel SubscribedGuild() {
        // Uses EXPECT because GoogleTest's fatal assertions need a function returning void;
        // callers check the result for null themselves.
        const auto guild = Guild();
        EXPECT_NE(guild, nullptr);
        if (!guild) return nullptr;
        // Three rows are the two from the chat list, 501 and 502, and the pushed 503.
        EXPECT_TRUE(WaitFor([&] { return guild->Messages().Count() == 3; }));
        return guild;
    }

    // Values a listener of NewMessageArrive heard.
    int Listen(rx::CompositeDisposable& owner) {
        // The counter exists before the subscription, so a value replayed during Subscribe is
        // counted as well. The handler shares ownership of it, which keeps it valid when the
        // vector grows. The result is the index to pass to Heard.
        auto counter = std::make_shared<int>(0);
        owner.Add(ChatService::Instance().NewMessageArrive().Subscribe([counter](rx::Unit) { ++*counter; }));
        counters.push_back(counter);
        return static_cast<int>(counters.size()) - 1;
    }
    int Heard(int listener) const { return *counters[listener]; }

    std::vector<std::shared_ptr<int>> counters;
    rx::CompositeDisposable listeners;
};

// Fetches the same chat list twice and checks that the second answer leaves the channel, its rows
// and the subscription as they were, though it still raises the signal.
TEST_F(ChatServiceTest, TheGuildChatIsHeldWithItsRowsInTimeOrderAndItsTopicSubscribedOnce) {
    // Listening starts before the first fetch, so the count below covers every raise: first
    // answer, push, second answer.
    const int early = Listen(listeners);
    // Holds until an answer sets another limit; the fetch below changes it to 140.
    EXPECT_EQ(ChatService::Instance().MaxMessageSize(), ChatService::DEFAULT_MAX_MESSAGE_SIZE);
    FetchChats();
    AwaitSubscriptions(1);
    const auto guild = SubscribedGuild();
    ASSERT_NE(guild, nullptr);
    // A later answer with the same chat changes nothing and subscribes nothing more.
    FetchChats();

    ASSERT_EQ(ChatService::Instance().Chats().Count(), 1);
    // The very same channel object is kept, so whoever already holds it goes on seeing new rows.
    EXPECT_EQ(Guild(), guild);
    EXPECT_EQ(guild->ChatId(), GuildChat);
    EXPECT_EQ(guild->ToString(), "Dev Guild");
    EXPECT_EQ(ChatService::Instance().MaxMessageSize(), 140);
    // Messages and notices share one list ordered by time: 501 at 1718000000, 502 at 1718000100,
    // 503 at 1718000200.
    EXPECT_EQ(Ids(*guild), (std::vector<int>{FirstMessage, FirstNotice, Published}));
    const CombineMessage& message = guild->Messages()[0];
    EXPECT_EQ(message.Type, CombineMessageType::Message);
    EXPECT_EQ(message.Message, "Welcome to the guild!");
    ASSERT_TRUE(message.UserInfo.has_value());
    EXPECT_EQ(message.UserInfo->Name, "Ash");
    const CombineMessage& notice = guild->Messages()[1];
    EXPECT_EQ(notice.Type, CombineMessageType::Notification);
    // A notice has no sender, so code reading a row has to check UserInfo before using it.
    EXPECT_FALSE(notice.UserInfo.has_value());
    EXPECT_EQ(notice.NotificationCode, NotificationCodeEnum::Good);
    EXPECT_EQ(notice.Time, FirstNoticeTime);

    EXPECT_EQ(guild->Messages()[2].Message, "Ready for the boss tonight?");

    // Never read: the first message is the first unread one; each answer and the push
    // raised the signal.
    EXPECT_EQ(guild->FirstUnreadMessageId(), FirstMessage);
    EXPECT_TRUE(guild->HasUnreadMessage());
    EXPECT_EQ(Heard(early), 3);

    // A second subscribe request would have reached the server before this call, so the list
    // checked next is complete.
    RoundTrip();
    // Comparing the whole list rules out an unsubscribe as well as a second subscribe.
    EXPECT_EQ(server.TopicChanges(), (std::vector<std::string>{std::string("subscribe ") + GuildTopic}));
    EXPECT_EQ(Failures(), 0) << Host().LogText();
}

// Covers rows that arrive by push: they keep arrival order even when their times run backwards,
// and both the first unread row and the saved read time follow that order.
TEST_F(ChatServiceTest, PushedRowsAreAppendedInArrivalOrderAndTheFirstUnreadFollowsThem) {
    FetchChats();
    AwaitSubscriptions(1);
    const auto guild = SubscribedGuild();
    ASSERT_NE(guild, nullptr);
    // Saves 1718000200, the time of row 503, which is the first of the two saved values checked at
    // the end.
    guild->ReadAllMessage();
    EXPECT_FALSE(guild->HasUnreadMessage());
    const int early = Listen(listeners);
    ASSERT_EQ(Heard(early), 1);  // the last raise, replayed

    // A notice first, then a message stamped earlier: appended as they come, not sorted.
    server.Publish(GuildTopic, NoticePush(601, FirstNoticeTime + 50, 1));
    // Times now run 1718000200, 1718000150, 1718000110 for rows 503, 601 and 602, so sorting by
    // time would move both new rows ahead of 503.
    server.Publish(GuildTopic, MessagePush(602, FirstNoticeTime + 10, "hello"));
    ASSERT_TRUE(WaitFor([&] { return guild->Messages().Count() == 5; }));

    EXPECT_EQ(Ids(*guild), (std::vector<int>{FirstMessage, FirstNotice, Published, 601, 602}));
    EXPECT_EQ(guild->Messages()[3].Type, CombineMessageType::Notification);
    EXPECT_EQ(guild->Messages()[3].NotificationCode, NotificationCodeEnum::Bad);
    EXPECT_EQ(guild->Messages()[4].Message, "hello");
    // The notice came while nothing was unread: it is the first unread row.
    EXPECT_EQ(guild->FirstUnreadMessageId(), 601);
    // One replayed raise plus one for each of the two pushes.
    EXPECT_EQ(Heard(early), 3);

    // A late listener learns that messages came, from the last raise alone.
    const int late = Listen(listeners);
    EXPECT_EQ(Heard(late), 1);

    // Reading saves the time of the last row, whatever its place in time.
    guild->ReadAllMessage();
    EXPECT_EQ(guild->FirstUnreadMessageId(), ChatChannel::NO_UNREAD);
    // The saved time may go backwards: 1718000110 replaces 1718000200 because row 602 is last in
    // the list.
    EXPECT_EQ(
        DataStorageService::Instance().Get<std::int64_t>("LAST_READ_MESSAGE_TIMESTAMP_guild_7", 0, false),
        FirstNoticeTime + 10);
    // Lets the saves reach the server before its record of calls is read.
    RoundTrip();
    std::vector<std::string> saved;
    // Other keys may be saved through the same procedure, so the calls are filtered by key as
    // well.
    for (const auto& call : server.Calls())
        if (call.Procedure == "profile.set_client_data" &&
            call.Arguments.at("key") == "LAST_READ_MESSAGE_TIMESTAMP_guild_7")
            saved.push_back(std::string(call.Arguments.at("value").as_string()));
    EXPECT_EQ(saved, (std::vector<std::string>{std::to_string(PublishedTime),
                                               std::to_string(FirstNoticeTime + 10)}));
    EXPECT_EQ(Failures(), 0) << Host().LogText();
}

// Follows a channel through a lost connection: the service drops it without any unsubscribe
// request, and the next session builds a new channel with its own subscription.
TEST_F(ChatServiceTest, AClosedSessionForgetsTheChannelsWithoutUnsubscribingAndTheNextAnswerSubscribesAgain) {
    // The connection drops at its second call.
    devserver::Switches switches = server.CurrentSwitches();
    // The chat list is the first call and the profile request below the second, so the connection
    // lasts until the channel has its three rows.
    switches.DropAfterCalls = 2;
    server.SetSwitches(switches);
    // The session opened by SetUp ends here, so the fetch below runs on a connection made under
    // the changed switches.
    MainServerService::Instance().Stop("reconnect with the switch");
    Connect();
    FetchChats();
    AwaitSubscriptions(1);
    const auto first = SubscribedGuild();
    ASSERT_NE(first, nullptr);
    int resets = 0;
    listeners.Add(ChatService::Instance().Chats().ObserveReset().Subscribe([&](rx::Unit) { ++resets; }));

    // This is the call that breaks the connection; its error handler swallows the failure, which
    // is expected here.
    ServerRequest::ProfileGetInfo().Subscribe([](const ProfileGetInfoResponse&) {},
                                              [](std::exception_ptr) {});
    ASSERT_TRUE(WaitFor([] { return !MainServerService::Instance().IsReady(); }));
    EXPECT_EQ(ChatService::Instance().Chats().Count(), 0);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(Guild(), nullptr);
    // The forgotten channel keeps its rows: it is not disposed.
    EXPECT_EQ(first->Messages().Count(), 3);

    // Without clearing the limit, the new connection would also drop at its second call.
    switches.DropAfterCalls.reset();
    server.SetSwitches(switches);
    Connect();
    FetchChats();
    AwaitSubscriptions(2);
    // The new subscription carries the pushes: the server's own after it, and one more.
    const auto second = SubscribedGuild();
    ASSERT_NE(second, nullptr);
    // The new answer creates a fresh channel instead of reviving the forgotten one.
    EXPECT_NE(second, first);
    server.Publish(GuildTopic, MessagePush(701, FirstNoticeTime + 1, "again"));
    ASSERT_TRUE(WaitFor([&] { return second->Messages().Count() == 4; }));
    EXPECT_EQ(Subscriptions("unsubscribe "), 0u);
    EXPECT_EQ(server.TopicChanges().size(), 2u);
    EXPECT_EQ(Host().CountLog("unsubscribing"), 0) << Host().LogText();
}

// `payload` goes through json::parse before it is published, so it has to be valid JSON; what is
// wrong with it is its shape or its values.
struct HostilePush {
    const char* name;
    const char* payload;
};

// Sends a series of malformed pushes followed by one good one, then drops the chat and checks that
// its topic is no longer heard. The good push proves that the subscription survives the bad ones.
TEST_F(ChatServiceTest, APushThatIsNoChatEventOrForAChatNotHeldIsLoggedAndDropped) {
    // The last case uses 4294967296, which is 2 to the power of 32: cut down to 32 bits it would
    // turn into 0 and pass for an id.
    const std::vector<HostilePush> pushes = {
        {"a number", "5"},
        {"a text", R"("hello")"},
        {"a list", R"([{"new_message": {}}])"},
        {"neither member", R"({"code": 0})"},
        {"a null message and no notice", R"({"new_message": null})"},
        {"a message that is a list", R"({"new_message": [1, 2]})"},
        {"a message without id",
         R"({"new_message": {"message": "x", "time": 1, "user_info": {"uid": 1, "name": "a", "avatar": "b", "guild_rank_id": 1}}})"},
        {"a message without time",
         R"({"new_message": {"message_id": 9, "message": "x", "user_info": {"uid": 1, "name": "a", "avatar": "b", "guild_rank_id": 1}}})"},
        {"a message without sender", R"({"new_message": {"message_id": 9, "message": "x", "time": 1}})"},
        {"a message id that is a text",
         R"({"new_message": {"message_id": "9", "message": "x", "time": 1, "user_info": {"uid": 1, "name": "a", "avatar": "b", "guild_rank_id": 1}}})"},
        {"a time with a fraction",
         R"({"new_message": {"message_id": 9, "message": "x", "time": 1.5, "user_info": {"uid": 1, "name": "a", "avatar": "b", "guild_rank_id": 1}}})"},
        {"a sender that is a text",
         R"({"new_message": {"message_id": 9, "message": "x", "time": 1, "user_info": "Ash"}})"},
        {"a text that is a number",
         R"({"new_message": {"message_id": 9, "message": 12, "time": 1, "user_info": {"uid": 1, "name": "a", "avatar": "b", "guild_rank_id": 1}}})"},
        {"a notice without code", R"({"notification": {"message_id": 9, "time": 1}})"},
        {"a notice code the chat does not know",
         R"({"notification": {"message_id": 9, "code": 7, "time": 1}})"},
        {"a notice whose descriptions are a text",
         R"({"notification": {"message_id": 9, "code": 0, "time": 1, "notification_msg": "x"}})"},
        {"a message id beyond 32 bits",
         R"({"new_message": {"message_id": 4294967296, "message": "x", "time": 1, "user_info": {"uid": 1, "name": "a", "avatar": "b", "guild_rank_id": 1}}})"},
    };
    FetchChats();
    AwaitSubscriptions(1);
    const auto guild = SubscribedGuild();
    ASSERT_NE(guild, nullptr);
    // With everything read beforehand, the first unread id can come from a later push alone, so
    // 801 shows that no malformed push left a mark.
    guild->ReadAllMessage();
    const int listener = Listen(listeners);
    ASSERT_EQ(Heard(listener), 1);

    for (const HostilePush& push : pushes) server.Publish(GuildTopic, json::parse(push.payload));
    // The stream goes on: a sound push after them all is taken.
    server.Publish(GuildTopic, MessagePush(801, FirstNoticeTime + 5, "marker"));
    // Waits for at least four rows, so a wrongly accepted push also ends the wait and is then
    // caught by the comparison of ids.
    ASSERT_TRUE(WaitFor([&] { return guild->Messages().Count() >= 4; }));
    RoundTrip();

    EXPECT_EQ(Ids(*guild), (std::vector<int>{FirstMessage, FirstNotice, Published, 801}));
    EXPECT_EQ(guild->FirstUnreadMessageId(), 801);
    // The replayed raise and the one for row 801: dropped pushes do not raise the signal.
    EXPECT_EQ(Heard(listener), 2);
    // Exactly one warning for each payload, so a push dropped silently or logged twice fails here.
    EXPECT_EQ(Host().CountLog("[ChatService] dropped a push on chat.guild_7", engine::LogType::Warning),
              static_cast<int>(pushes.size()))
        << Host().LogText();

    // A dropped chat hears nothing more, even while the server still sends to its topic.
    const rx::Observable<rx::Unit> unsubscription = ChatService::Instance().UnsubscribeOfChat(guild);
    // The channel leaves the list and loses its rows as soon as UnsubscribeOfChat is called,
    // before the returned observable is subscribed to. A channel forgotten with its session keeps
    // its rows.
    EXPECT_EQ(ChatService::Instance().Chats().Count(), 0);
    EXPECT_EQ(guild->Messages().Count(), 0);
    server.Publish(GuildTopic, MessagePush(802, FirstNoticeTime + 6, "late"));
    RoundTrip();
    EXPECT_EQ(guild->Messages().Count(), 0);
    EXPECT_EQ(Heard(listener), 2);
    EXPECT_EQ(Subscriptions("unsubscribe "), 0u);  // not sent until started

    bool confirmed = false;
    // Subscribing is what sends the request; completion, not a value, marks the server's
    // agreement.
    unsubscription.Subscribe([](rx::Unit) {}, [](std::exception_ptr) {}, [&] { confirmed = true; });
    ASSERT_TRUE(WaitFor([&] { return confirmed; }));
    EXPECT_EQ(Subscriptions("unsubscribe "), 1u);
    // A channel not held changes nothing and yields at once.
    int units = 0;
    // The value comes during Subscribe itself, which is why the count is checked without a wait.
    ChatService::Instance().UnsubscribeOfChat(guild).Subscribe([&](rx::Unit) { ++units; });
    EXPECT_EQ(units, 1);
    EXPECT_EQ(Failures(), 0) << Host().LogText();
}

// One row of the table below. An empty `savedTime` means that nothing is stored, and `raises`
// counts the signals caused by the chat list alone.
struct UnreadCase {
    const char* name;
    std::optional<std::int64_t> savedTime;
    int firstUnread;
    int raises;
};

// Adds the parameter through WithParamInterface because ChatServiceTest already brings in the
// GoogleTest base class.
class ChatUnreadTest : public ChatServiceTest, public ::testing::WithParamInterface<UnreadCase> {};

TEST_P(ChatUnreadTest, TheFirstUnreadMessageIsTheFirstOfTheServersMessagesAfterTheSavedTime) {
    const UnreadCase& c = GetParam();
    // The time has to be stored before the chat list is fetched, since the answer is judged
    // against it.
    if (c.savedTime)
        DataStorageService::Instance().Set(ChatChannel::LastReadKey(GuildChat), *c.savedTime, false);
    const int listener = Listen(listeners);
    // As the answer leaves them, before the server's push after the subscription.
    std::optional<int> firstUnread;
    // Starting values that no case expects (empty here, -1 for the raises) make the checks fail if
    // the callback finds no channel or does not run.
    std::optional<bool> hasUnread;
    int raises = -1;
    FetchChats([&] {
        if (const auto guild = Guild()) {
            firstUnread = guild->FirstUnreadMessageId();
            hasUnread = guild->HasUnreadMessage();
        }
        // Read inside the callback, so the raise caused by the push after the subscription is not
        // included.
        raises = Heard(listener);
    });
    EXPECT_EQ(firstUnread, c.firstUnread);
    EXPECT_EQ(hasUnread, c.firstUnread != ChatChannel::NO_UNREAD);
    EXPECT_EQ(raises, c.raises);
    EXPECT_EQ(Failures(), 0) << Host().LogText();
}

// The message is at 1718000000 and the notice at 1718000100. A saved 1717999999 leaves 501 unread,
// while a saved 1718000000 leaves nothing unread although the notice is later. The names become
// parts of test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    SavedTimes, ChatUnreadTest,
    ::testing::Values(UnreadCase{"NeverRead", std::nullopt, FirstMessage, 1},
                      UnreadCase{"ReadJustBefore", FirstMessageTime - 1, FirstMessage, 1},
                      // Strictly later is needed; the later notice does not count.
                      UnreadCase{"ReadAtTheMessage", FirstMessageTime, ChatChannel::NO_UNREAD, 0},
                      UnreadCase{"ReadAfterAll", FirstNoticeTime + 100, ChatChannel::NO_UNREAD, 0}),
    [](const ::testing::TestParamInfo<UnreadCase>& info) { return std::string(info.param.name); });

TEST_F(ChatServiceTest, ASavedTimeThatIsNoNumberCountsAsNeverRead) {
    // SetText stores a JSON string where a number is expected, so the read of the time fails and
    // falls back to "never read".
    DataStorageService::Instance().SetText(ChatChannel::LastReadKey(GuildChat), R"("yesterday")", false);
    FetchChats();
    const auto guild = SubscribedGuild();
    ASSERT_NE(guild, nullptr);
    EXPECT_EQ(guild->FirstUnreadMessageId(), FirstMessage);
    EXPECT_EQ(Host().CountLog("LAST_READ_MESSAGE_TIMESTAMP_guild_7 is no time", engine::LogType::Warning), 1);
}

// Only Time is set on the rows, so the sign of the result comes from the times: 5 against 6 gives
// -1. A null other gives 1, which puts it before any row.
TEST(CombineMessageTest, RowsCompareByTimeAndANullOtherSortsFirst) {
    struct Case {
        std::int64_t mine;
        std::optional<std::int64_t> other;
        int result;
    };
    const std::vector<Case> cases = {{5, 6, -1}, {6, 5, 1}, {5, 5, 0}, {5, std::nullopt, 1}};
    for (const Case& c : cases) {
        CombineMessage mine;
        mine.Time = c.mine;
        CombineMessage other;
        if (c.other) other.Time = *c.other;
        EXPECT_EQ(mine.CompareTo(c.other ? &other : nullptr), c.result) << c.mine;
    }
}

}  // namespace
