#pragma once

#include <array>
#include <boost/json/object.hpp>
#include <optional>
#include <string>
#include <string_view>

// The player's login identity: the device, the stored user GUID and, when signed in to
// the platform's game service, that service's id and name. Written as compact JSON it is
// the login ticket; account linking sends its first six members. A null member is written
// as null or left out, member by member (Fields).
struct SocialUserInformation {
    std::optional<std::string> DeviceId;
    std::optional<std::string> GameCenterId;
    std::optional<std::string> PlayGamesId;
    std::optional<std::string> StandaloneId;
    std::optional<std::string> UserGuid;
    std::optional<std::string> UserName;
    std::optional<std::string> Locale;
    std::optional<std::string> ClientVersion;

    struct Field {
        std::string_view JsonName;
        std::optional<std::string> SocialUserInformation::*Member;
        bool WrittenWhenNull;
    };
    // Serialisation order, JSON names and omission rules, stated once.
    static constexpr std::array<Field, 8> Fields{{
        {"device_id", &SocialUserInformation::DeviceId, true},
        {"game_center_id", &SocialUserInformation::GameCenterId, false},
        {"play_games_id", &SocialUserInformation::PlayGamesId, false},
        {"standalone_id", &SocialUserInformation::StandaloneId, false},
        {"user_guid", &SocialUserInformation::UserGuid, true},
        {"user_name", &SocialUserInformation::UserName, false},
        {"locale", &SocialUserInformation::Locale, true},
        {"client_version", &SocialUserInformation::ClientVersion, true},
    }};

    boost::json::object ToJson() const;
    // The login ticket: compact JSON, members in field order.
    std::string ToTicket() const;

    bool operator==(const SocialUserInformation&) const = default;
};
