#include "guild/ChatChannel.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "core/errors/ExceptionInfo.h"
#include "core/storage/DataStorageService.h"
#include "core/text/CompositeFormat.h"
#include "engine/core/Debug.h"

ChatChannel::ChatChannel(const SubclassChats& chat) : _chatId(chat.ChatId), _name(chat.Name) {
    const std::int64_t readTime = SavedReadTime(_chatId);

    std::vector<CombineMessage> rows;
    rows.reserve(chat.Messages.size() + chat.Notifications.size());
    for (const auto& message : chat.Messages) rows.push_back(CombineMessage::FromMessage(message));
    for (const auto& notice : chat.Notifications) rows.push_back(CombineMessage::FromNotification(notice));
    std::stable_sort(rows.begin(), rows.end(),
                     [](const CombineMessage& a, const CombineMessage& b) { return a.CompareTo(&b) < 0; });
    for (auto& row : rows) _messages.Add(std::move(row));

    // The server's own order of its messages; notices never count as the first unread.
    for (const auto& message : chat.Messages)
        if (message.Time > readTime) {
            _firstUnreadMessageId = message.MessageId;
            break;
        }

    // First of the list's watchers, so others see the channel's unread state already set.
    _unreadWatch =
        _messages.ObserveAdd().Subscribe([this](const rx::CollectionAddEvent<CombineMessage>& added) {
            if (_firstUnreadMessageId == NO_UNREAD) _firstUnreadMessageId = added.Value.MessageId;
        });
}

ChatChannel::~ChatChannel() {
    _unreadWatch.Dispose();
}

std::string ChatChannel::LastReadKey(const std::string& chatId) {
    return CompositeFormat::Format(LAST_READ_MESSAGE_TIMESTAMP_KEY, {chatId});
}

std::int64_t ChatChannel::SavedReadTime(const std::string& chatId) {
    const std::string key = LastReadKey(chatId);
    try {
        return DataStorageService::Instance().Get<std::int64_t>(key, NO_READ_TIME, false);
    } catch (...) {
        // A value that is no number counts as never read, rather than losing the chat.
        engine::Debug::LogWarning("[ChatChannel] " + key +
                                  " is no time: " + ExceptionInfo::Of(std::current_exception()).Message);
        return NO_READ_TIME;
    }
}

void ChatChannel::ReadAllMessage() {
    _firstUnreadMessageId = NO_UNREAD;
    if (_messages.Empty()) return;
    const std::int64_t last = _messages[_messages.Count() - 1].Time;
    DataStorageService::Instance().Set(LastReadKey(_chatId), last, false);
}

void ChatChannel::Dispose() {
    _unreadWatch.Dispose();
    _messages.Clear();
    _messages.Dispose();
}
