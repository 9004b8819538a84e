#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "guild/CombineMessage.h"
#include "net/api/SubclassChats.h"
#include "rx/Disposable.h"
#include "rx/ReactiveCollection.h"

// One chat of the player: its rows in time order as the server listed them, later pushes
// appended, and the first row the player has not read. Main thread only.
class ChatChannel {
public:
    static constexpr const char* LAST_READ_MESSAGE_TIMESTAMP_KEY = "LAST_READ_MESSAGE_TIMESTAMP_{0}";
    static constexpr std::int64_t NO_READ_TIME = std::numeric_limits<std::int64_t>::min();
    static constexpr int NO_UNREAD = -1;

    // Reads the time of the last read message from the client data.
    explicit ChatChannel(const SubclassChats& chat);
    ~ChatChannel();
    ChatChannel(const ChatChannel&) = delete;
    ChatChannel& operator=(const ChatChannel&) = delete;

    const std::string& ChatId() const { return _chatId; }
    const std::string& Name() const { return _name; }
    // Grows for as long as the channel is held: nothing is trimmed during the run.
    const rx::ReactiveCollection<CombineMessage>& Messages() const { return _messages; }

    int FirstUnreadMessageId() const { return _firstUnreadMessageId; }
    void SetFirstUnreadMessageId(int messageId) { _firstUnreadMessageId = messageId; }
    bool HasUnreadMessage() const { return _firstUnreadMessageId != NO_UNREAD; }

    // Nothing is unread any more; the time of the last row is saved for this chat.
    void ReadAllMessage();
    // Empties the rows (observers see a reset) and ends their streams.
    void Dispose();
    std::string ToString() const { return _name; }

    static std::string LastReadKey(const std::string& chatId);

private:
    static std::int64_t SavedReadTime(const std::string& chatId);

    std::string _chatId;
    std::string _name;
    rx::ReactiveCollection<CombineMessage> _messages;
    int _firstUnreadMessageId = NO_UNREAD;
    rx::Disposable _unreadWatch;
};
