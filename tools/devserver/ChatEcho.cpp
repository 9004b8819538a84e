/*
 * Sends a player's chat message back as a new message on the guild chat's topic. Refusal judges
 * the call's arguments and Echo builds the push; the chat, the player's details and the first
 * message id come from the fixtures, so the echo fits the chat list served from the same data. The
 * one state kept between calls is `_nextId`, set by the first echo and counted up from then on.
 */
#include "devserver/ChatEcho.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <string>

namespace devserver {

namespace json = boost::json;

namespace {

// An answer is a list whose first element holds the record. A missing or empty answer, or a first
// element of another type, gives null, which callers treat as no data.
const json::object* FirstObject(const json::array* answer) {
    return answer && !answer->empty() ? (*answer)[0].if_object() : nullptr;
}

// The largest "message_id" anywhere inside the value.
std::int64_t HighestId(const json::value& value) {
    // Also the result when no id is found, so negative ids have no effect.
    std::int64_t highest = 0;
    if (const json::object* object = value.if_object()) {
        for (const auto& [key, member] : *object) {
            // Only integers count; an id written as text is passed over. The search below still
            // goes into each member, whatever its key.
            if (key == "message_id" && member.is_int64()) highest = std::max(highest, member.get_int64());
            highest = std::max(highest, HighestId(member));
        }
    } else if (const json::array* array = value.if_array()) {
        for (const json::value& member : *array) highest = std::max(highest, HighestId(member));
    }
    return highest;
}

// Takes the first chat whose id starts with "guild_", so list order decides between several.
// Malformed entries are skipped, and an empty result makes Echo push nothing.
std::string GuildChatId(const Fixtures& data) {
    const json::object* list = FirstObject(data.Answer("chat.get_chats"));
    const json::value* chats = list ? list->if_contains("chats") : nullptr;
    if (!chats || !chats->is_array()) return {};
    for (const json::value& chat : chats->get_array()) {
        const json::value* id = chat.is_object() ? chat.get_object().if_contains("chat_id") : nullptr;
        if (id && id->is_string() && id->get_string().starts_with("guild_"))
            return std::string(id->get_string());
    }
    return {};
}

// stoll throws for text that does not start with a number and for numbers out of range; both
// become 0.
std::int64_t UserId(const Fixtures& data) {
    try {
        return std::stoll(data.Identity().UserId);
    } catch (const std::exception&) {
        return 0;
    }
}

json::object PlayerInfo(const Fixtures& data, std::int64_t rank) {
    const json::object* profile = FirstObject(data.Answer("profile.get_info"));
    const json::value* user = profile ? profile->if_contains("user") : nullptr;
    const json::object* fields = user ? user->if_object() : nullptr;
    // A member that is present is copied as it stands, even if null; the fallback is used only
    // when it is absent.
    const auto member = [fields](const char* key, json::value fallback) {
        const json::value* value = fields ? fields->if_contains(key) : nullptr;
        return value ? *value : fallback;
    };
    return json::object{{"uid", member("uid", UserId(data))},
                        {"name", member("nick", "")},
                        {"avatar", member("avatar", "")},
                        {"guild_rank_id", rank}};
}

}  // namespace

// An empty result means the message is accepted. The text is checked before membership, so a
// non-member who sends a number is told about the text; an empty text passes.
std::optional<json::array> ChatEcho::Refusal(const json::object& arguments, bool guildMember) {
    const json::value* message = arguments.if_contains("message");
    if (!message || !message->is_string())
        return json::array{json::object{{"code", 1}, {"error", "message is a text"}}};
    if (!guildMember) return json::array{json::object{{"code", 1}, {"error", "not a guild member"}}};
    return std::nullopt;
}

std::optional<ChatEcho::Push> ChatEcho::Echo(const Fixtures& data, const json::object& arguments,
                                             std::int64_t rank) {
    const std::string chatId = GuildChatId(data);
    const json::value* message = arguments.if_contains("message");
    // Checks the message again, so Echo does not depend on Refusal having been called.
    if (chatId.empty() || !message || !message->is_string()) return std::nullopt;
    Push push{"chat." + chatId, {}};
    // Done once. If the highest known id is 41, the first echo gets 42 and the next one 43.
    if (!_nextId) _nextId = FirstId(data, push.Topic);
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    push.Payload = json::object{{"code", 0},
                                {"new_message", json::object{{"message_id", (*_nextId)++},
                                                             {"message", *message},
                                                             {"from_me", 1},
                                                             {"time", now},
                                                             {"user_info", PlayerInfo(data, rank)}}}};
    return push;
}

// Looks at the chat list and at each step scripted for the topic, played or not, so an echo does
// not take an id that the script publishes later. With 17 as the highest in the list and 20 in the
// script the result is 21; with no ids at all it is 1.
std::int64_t ChatEcho::FirstId(const Fixtures& data, const std::string& topic) {
    std::int64_t highest = 0;
    if (const json::array* list = data.Answer("chat.get_chats")) highest = HighestId(*list);
    if (const auto script = data.Topics().find(topic); script != data.Topics().end())
        for (const auto& step : script->second.Steps())
            for (const json::value& payload : step.Publish) highest = std::max(highest, HighestId(payload));
    return highest + 1;
}

}  // namespace devserver
