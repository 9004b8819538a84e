#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Texts by locale key, in the order the document gives them.
using LocalizedTexts = std::vector<std::pair<std::string, std::string>>;

struct ServerHint {
    std::string ServerUrl;   // "server_url"
    std::string QoxVersion;  // "qox_version"
};

// The client-version document: who may play now, where each client version's game server
// is, and the start-up's status texts. Members it does not know are ignored; absent ones
// stay empty (none).
struct ServerVersion {
    bool Maintenance = false;                               // "maintenance"
    std::optional<LocalizedTexts> MaintenanceMessage;       // "server_maintenance"
    std::optional<LocalizedTexts> PreloadStep1;             // "preload_step_1"
    std::optional<LocalizedTexts> PreloadStep2;             // "preload_step_2"
    std::optional<LocalizedTexts> PreloadStep3;             // "preload_step_3"
    std::optional<LocalizedTexts> ServerVersionUpdate;      // "server_version_update"
    std::string Version;                                    // "version"
    std::optional<std::vector<std::string>> Versions;       // "versions"
    std::optional<std::vector<std::pair<std::string, ServerHint>>> Servers;  // "servers"

    // Throws std::runtime_error for text that is not a JSON object or a member of the
    // wrong type.
    static ServerVersion Parse(std::string_view text);

    // The text for `locale`, else the first text of the map. Throws std::runtime_error
    // naming `what` when the map is absent or empty.
    static const std::string& TextFor(const std::optional<LocalizedTexts>& texts, const std::string& locale,
                                      std::string_view what);
};
