#pragma once

#include <string>
#include <string_view>

// The event topics of the game server, as given to MainServerService::Subscribe (which
// adds the prefix and version). Their payload records: MEventsResponse (battle/, read by the
// battle flow's own parser), ChatEventsResponse and ProfileEventsResponse.
class ServerTopics {
public:
    static constexpr std::string_view BATTLE = "battle.";
    static constexpr std::string_view CHAT = "chat.";
    static constexpr std::string_view PLAYER = "player.";

    static std::string Battle(std::string_view battleId);
    static std::string Chat(std::string_view chatId);
    static std::string Player(int userId);
};
