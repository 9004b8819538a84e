#pragma once

#include <boost/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "devserver/Fixtures.h"

namespace devserver {

// The stand-in server's guild chat: a message the player sends with
// "chat.send_message_to_guild" comes back as a push on the guild chat's topic, after the
// call's answer, from the player, with the next message id and the server's time, as the
// game server tells every member. One per connection.
class ChatEcho {
public:
    static constexpr std::string_view SEND = "chat.send_message_to_guild";

    struct Push {
        // Short name: "chat." and the id of the first chat of "chat.get_chats" that begins
        // with "guild_".
        std::string Topic;
        boost::json::value Payload;
    };

    // A send the server does not take: a "message" that is no text, or a player in no guild.
    static std::optional<boost::json::array> Refusal(const boost::json::object& arguments, bool guildMember);
    // The push for a send that was answered; none when the fixtures list no guild chat.
    std::optional<Push> Echo(const Fixtures& data, const boost::json::object& arguments, std::int64_t rank);

private:
    // After the highest message id of the fixtures' guild chat and its topic script.
    static std::int64_t FirstId(const Fixtures& data, const std::string& topic);

    std::optional<std::int64_t> _nextId;
};

}  // namespace devserver
