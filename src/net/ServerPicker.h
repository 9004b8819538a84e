#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "net/ServerInformation.h"
#include "net/ServerSettings.h"

// The rules of the start-up's server picker, apart from its widgets: the option texts,
// the remembered choice under "LastServer" in device preferences and what a choice
// changes in the settings.
class ServerPicker {
public:
    static constexpr const char* LAST_SERVER_KEY = "LastServer";

    // "{0} ({1})" with each entry's Name and Version, in list order.
    static std::vector<std::string> OptionTexts(const std::vector<ServerInformation>& servers);

    // The first entry whose Name equals the remembered one; none when no entry does.
    static std::optional<std::size_t> PreselectedIndex(const std::vector<ServerInformation>& servers,
                                                       const ServerInformation& last);

    // The remembered entry, or a blank one when there is none or it cannot be read.
    static ServerInformation LoadLastServer();
    // Remembers the entry and saves the preferences at once.
    static void StoreLastServer(const ServerInformation& server);

    // Points the settings at the chosen server. An entry without a version keeps the
    // settings' own, so the procedure URIs stay well formed.
    static void Apply(const ServerInformation& server, ServerSettings& settings);
};
