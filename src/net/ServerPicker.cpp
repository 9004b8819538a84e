/*
 * Turns the server list into option texts, finds the remembered server in it by name, and copies a
 * chosen server into the connection settings. The choice travels between runs as JSON text in
 * device preferences, written by StoreLastServer and read back by LoadLastServer. Nothing here
 * keeps state of its own.
 */
#include "net/ServerPicker.h"

#include <boost/json.hpp>

#include "net/api/ParseException.h"
#include "net/api/RecordJsonConversion.h"
#include "platform/prefs/DevicePreferences.h"

KESTROM_RECORD_CONVERSIONS(ServerInformation)

std::vector<std::string> ServerPicker::OptionTexts(const std::vector<ServerInformation>& servers) {
    std::vector<std::string> texts;
    texts.reserve(servers.size());
    // An entry "EU" without a version reads "EU ()".
    for (const auto& server : servers)
        texts.push_back(server.Name + " (" + server.Version.value_or("") + ")");
    return texts;
}

std::optional<std::size_t> ServerPicker::PreselectedIndex(const std::vector<ServerInformation>& servers,
                                                          const ServerInformation& last) {
    // A blank remembered entry matches only a server whose name is empty.
    for (std::size_t i = 0; i < servers.size(); ++i)
        if (servers[i].Name == last.Name) return i;
    return std::nullopt;
}

ServerInformation ServerPicker::LoadLastServer() {
    auto& prefs = platform::DevicePreferences::Instance();
    if (!prefs.HasKey(LAST_SERVER_KEY)) return {};
    boost::system::error_code ec;
    const boost::json::value json = boost::json::parse(prefs.GetString(LAST_SERVER_KEY), ec);
    // Malformed text is reported through ec, not thrown, and counts as no choice.
    if (ec) return {};
    try {
        return RecordJson::FromJson<ServerInformation>(json);
    } catch (const ParseException&) {
        return {};
    }
}

void ServerPicker::StoreLastServer(const ServerInformation& server) {
    auto& prefs = platform::DevicePreferences::Instance();
    prefs.SetString(LAST_SERVER_KEY, boost::json::serialize(RecordJson::ToJson(server)));
    prefs.Save();
}

void ServerPicker::Apply(const ServerInformation& server, ServerSettings& settings) {
    settings.ServerUrl = server.ServerUrl;
    if (server.Version) settings.Version = *server.Version;
}
