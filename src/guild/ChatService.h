#pragma once

#include <boost/json/value.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Singleton.h"
#include "guild/ChatChannel.h"
#include "net/api/ChatEventsResponse.h"
#include "net/api/SubclassChats.h"
#include "rx/CompositeDisposable.h"
#include "rx/Disposable.h"
#include "rx/Observable.h"
#include "rx/ReactiveDictionary.h"
#include "rx/ReplaySubject.h"
#include "rx/Unit.h"

// The player's chat channels for the whole run, by chat id, each listening to its topic
// "chat." + id on the main server. It sends no request of its own: whoever calls
// "chat.get_chats" hands the answer over (AddChats, then SetMaxMessageSize). When the main
// session closes or fails the channels are forgotten; the next answer subscribes afresh.
// Main thread only.
class ChatService : public engine::Singleton<ChatService> {
public:
    using Channel = std::shared_ptr<ChatChannel>;

    static constexpr int DEFAULT_MAX_MESSAGE_SIZE = 70;
    static constexpr const char* GUILD_CHAT_PREFIX = "guild_";
    static constexpr const char* DROPPED_PUSH_WARNING = "[ChatService] dropped a push on chat.{0}: {1}";

    ~ChatService();

    // Insertion order: the order in which the channels were added.
    const rx::ReactiveDictionary<std::string, Channel>& Chats() const { return _chats; }
    // Raised when messages came: for each push, and once per AddChats that leaves some
    // channel unread. A late listener hears the last raise only, not every one so far.
    rx::Observable<rx::Unit> NewMessageArrive() const { return _newMessageArrive.AsObservable(); }
    int MaxMessageSize() const { return _maxMessageSize; }
    void SetMaxMessageSize(int size) { _maxMessageSize = size; }

    // Adds the chats not held yet and subscribes their topics; a chat already held keeps
    // its rows. Raises NewMessageArrive once when any held channel is then unread.
    void AddChats(std::vector<SubclassChats> chats);
    // The pushes of the chat's topic. A push that is no chat event (a member missing or of
    // the wrong type, a notice code the chat does not know) is logged and skipped; the
    // stream goes on.
    rx::Observable<ChatEventsResponse> SubscribeToChat(const std::string& chatId);
    // The first added channel whose id begins with "guild_"; null when there is none.
    Channel GetGuildChat() const;
    // Drops the held channel now and returns the unsubscription, unstarted. A channel not
    // held (by id) changes nothing: the stream then yields one unit.
    rx::Observable<rx::Unit> UnsubscribeOfChat(const Channel& channel);
    // Sent when started; completes when the server confirms, fails at once without a session.
    rx::Observable<rx::Unit> UnsubscribeOfChat(const std::string& chatId);
    // Drops every channel, starting each unsubscription without waiting for it.
    void UnsubscribeAll();
    // Forgets every channel without a word to the server: its session is gone.
    void OnCloseConnectHandler();

private:
    friend class engine::Singleton<ChatService>;
    ChatService();

    // The push as a chat event, or none (logged) when it is not one.
    static std::optional<ChatEventsResponse> ReadEvent(const std::string& chatId,
                                                       const boost::json::value& payload);
    void OnPush(const std::string& chatId, const ChatEventsResponse& event);
    void ForgetSubscription(const std::string& chatId);

    // The topic subscription of each held chat, kept in step with the channels.
    std::map<std::string, rx::Disposable> _chatChannals;
    rx::ReactiveDictionary<std::string, Channel> _chats;
    rx::ReplaySubject<rx::Unit> _newMessageArrive{1};
    int _maxMessageSize = DEFAULT_MAX_MESSAGE_SIZE;
    rx::CompositeDisposable _sessionWatch;
};
