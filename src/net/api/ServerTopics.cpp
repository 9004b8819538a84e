/*
 * Builds topic names by appending an id to a fixed prefix, so Player(42) gives "player.42".
 */
#include "net/api/ServerTopics.h"

std::string ServerTopics::Battle(std::string_view battleId) {
    return std::string(BATTLE) + std::string(battleId);
}

std::string ServerTopics::Chat(std::string_view chatId) {
    return std::string(CHAT) + std::string(chatId);
}

std::string ServerTopics::Player(int userId) {
    return std::string(PLAYER) + std::to_string(userId);
}
