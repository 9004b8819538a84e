#include "guild/ChatService.h"

#include <boost/json/object.hpp>

#include <exception>
#include <utility>

#include "core/errors/ExceptionInfo.h"
#include "core/text/CompositeFormat.h"
#include "engine/core/Debug.h"
#include "net/MainServerService.h"
#include "net/api/RecordJson.h"
#include "net/api/ServerTopics.h"

namespace json = boost::json;

namespace {

// The members a row cannot do without; record conversion checks the types of all of them.
constexpr const char* MessageMembers[] = {"message_id", "message", "time", "user_info"};
constexpr const char* NoticeMembers[] = {"message_id", "code", "time"};

// Null when the member is absent or null, as record conversion reads it.
const json::value* Member(const json::object& object, const char* key) {
    const json::value* value = object.if_contains(key);
    return value && !value->is_null() ? value : nullptr;
}

// Empty when the row carries every member it needs, else what is missing.
template <std::size_t N>
std::string MissingMember(const json::value& row, const char* name, const char* const (&members)[N]) {
    if (!row.is_object()) return std::string("\"") + name + "\" is not an object";
    for (const char* key : members)
        if (!Member(row.get_object(), key)) return std::string("\"") + name + "\" has no \"" + key + "\"";
    return {};
}

}  // namespace

ChatService::ChatService() {
    auto& server = MainServerService::Instance();
    _sessionWatch.Add(
        server.OnCloseAsObservable().Subscribe([this](const std::string&) { OnCloseConnectHandler(); }));
    _sessionWatch.Add(
        server.OnErrorAsObservable().Subscribe([this](std::exception_ptr) { OnCloseConnectHandler(); }));
}

ChatService::~ChatService() {
    _sessionWatch.Dispose();
    for (auto& [id, subscription] : _chatChannals) subscription.Dispose();
}

void ChatService::AddChats(std::vector<SubclassChats> chats) {
    for (const SubclassChats& chat : chats) {
        if (_chats.ContainsKey(chat.ChatId)) continue;
        const std::string id = chat.ChatId;
        auto channel = std::make_shared<ChatChannel>(chat);
        _chats.Add(id, channel);
        // An observer of the addition may have dropped it again: nothing to listen for then.
        const Channel* held = _chats.Find(id);
        if (!held || *held != channel || _chatChannals.contains(id)) continue;
        rx::Disposable subscription = SubscribeToChat(id).Subscribe(
            [this, id](const ChatEventsResponse& event) { OnPush(id, event); },
            [id](std::exception_ptr error) {
                // The channel stays held; it hears nothing more until it is fetched again.
                engine::Debug::Log("[ChatService] chat." + id +
                                   " ended: " + ExceptionInfo::Of(error).Message);
            });
        // A stream that ended at once has nothing to keep; one dropped meanwhile neither.
        held = _chats.Find(id);
        if (held && *held == channel && !subscription.IsDisposed())
            _chatChannals[id] = std::move(subscription);
        else
            subscription.Dispose();
    }
    bool unread = false;
    for (const auto& [id, channel] : _chats) unread = unread || channel->HasUnreadMessage();
    if (unread) _newMessageArrive.OnNext(rx::Unit{});
}

rx::Observable<ChatEventsResponse> ChatService::SubscribeToChat(const std::string& chatId) {
    using Read = std::optional<ChatEventsResponse>;
    std::function<Read(const json::value&)> parser = [chatId](const json::value& payload) {
        return ReadEvent(chatId, payload);
    };
    return MainServerService::Instance()
        .Subscribe<Read>(ServerTopics::Chat(chatId), std::move(parser))
        .Where([](const Read& event) { return event.has_value(); })
        .Select([](const Read& event) { return *event; });
}

std::optional<ChatEventsResponse> ChatService::ReadEvent(const std::string& chatId,
                                                         const json::value& payload) {
    const auto drop = [&chatId](const std::string& why) {
        engine::Debug::LogWarning(CompositeFormat::Format(DROPPED_PUSH_WARNING, {chatId, why}));
        return std::nullopt;
    };
    if (!payload.is_object()) return drop("the event is not an object");
    const json::object& event = payload.get_object();
    if (const json::value* message = Member(event, "new_message")) {
        if (auto missing = MissingMember(*message, "new_message", MessageMembers); !missing.empty())
            return drop(missing);
    } else if (const json::value* notice = Member(event, "notification")) {
        if (auto missing = MissingMember(*notice, "notification", NoticeMembers); !missing.empty())
            return drop(missing);
    } else {
        return drop("it carries neither \"new_message\" nor \"notification\"");
    }
    ChatEventsResponse read;
    try {
        read = RecordJson::FromJson<ChatEventsResponse>(payload);
    } catch (...) {
        return drop(ExceptionInfo::Of(std::current_exception()).Message);
    }
    if (!read.Message && read.Notification) {
        const int code = read.Notification->Code;
        if (code != static_cast<int>(NotificationCodeEnum::Good) &&
            code != static_cast<int>(NotificationCodeEnum::Bad))
            return drop("the notice code " + std::to_string(code) + " is none the chat knows");
    }
    return read;
}

void ChatService::OnPush(const std::string& chatId, const ChatEventsResponse& event) {
    const Channel* held = _chats.Find(chatId);
    if (!held) {
        engine::Debug::LogWarning(
            CompositeFormat::Format(DROPPED_PUSH_WARNING, {chatId, "the chat is not held"}));
        return;
    }
    const Channel channel = *held;
    if (event.Message)
        channel->Messages().Add(CombineMessage::FromMessage(*event.Message));
    else if (event.Notification)
        channel->Messages().Add(CombineMessage::FromNotification(*event.Notification));
    else
        return;
    _newMessageArrive.OnNext(rx::Unit{});
}

ChatService::Channel ChatService::GetGuildChat() const {
    for (const auto& [id, channel] : _chats)
        if (id.starts_with(GUILD_CHAT_PREFIX)) return channel;
    return nullptr;
}

rx::Observable<rx::Unit> ChatService::UnsubscribeOfChat(const Channel& channel) {
    if (!channel || !_chats.ContainsKey(channel->ChatId()))
        return rx::Observable<rx::Unit>::Return(rx::Unit{});
    const std::string id = channel->ChatId();
    const Channel held = _chats.At(id);
    rx::Observable<rx::Unit> unsubscription = UnsubscribeOfChat(id);
    ForgetSubscription(id);
    _chats.Remove(id);
    held->Dispose();
    return unsubscription;
}

rx::Observable<rx::Unit> ChatService::UnsubscribeOfChat(const std::string& chatId) {
    return MainServerService::Instance().Unsubscribe(ServerTopics::Chat(chatId));
}

void ChatService::UnsubscribeAll() {
    std::vector<Channel> held;
    for (const auto& [id, channel] : _chats) held.push_back(channel);
    for (const Channel& channel : held)
        UnsubscribeOfChat(channel).Subscribe(
            [](rx::Unit) {},
            [id = channel->ChatId()](std::exception_ptr error) {
                engine::Debug::Log("[ChatService] unsubscribe of chat." + id +
                                   " failed: " + ExceptionInfo::Of(error).Message);
            });
    for (auto& [id, subscription] : _chatChannals) subscription.Dispose();
    _chatChannals.clear();
    _chats.Clear();
}

void ChatService::OnCloseConnectHandler() {
    // Disposing a subscription sends nothing: the session that held it is gone already.
    for (auto& [id, subscription] : _chatChannals) subscription.Dispose();
    _chatChannals.clear();
    _chats.Clear();
}

void ChatService::ForgetSubscription(const std::string& chatId) {
    auto found = _chatChannals.find(chatId);
    if (found == _chatChannals.end()) return;
    rx::Disposable subscription = std::move(found->second);
    _chatChannals.erase(found);
    subscription.Dispose();
}
