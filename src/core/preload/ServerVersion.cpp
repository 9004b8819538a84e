/*
 * Reads the client-version JSON into a ServerVersion, checking the type of each member it knows.
 * Parse goes through small helpers that treat null as absent and throw an error naming the member
 * for a wrong type, so a caller gets a complete document or an exception. TextFor later picks one
 * text from a parsed map.
 */
#include "core/preload/ServerVersion.h"

#include <boost/json.hpp>

#include <stdexcept>

namespace json = boost::json;

namespace {

// Returns the error instead of throwing it, so the `throw` stays visible at the place of the
// check.
std::runtime_error WrongType(std::string_view member, std::string_view expected) {
    return std::runtime_error("ServerVersion: \"" + std::string(member) + "\" is not " + std::string(expected));
}

// Null stands for absent, as a missing member does.
const json::value* Member(const json::object& object, std::string_view key) {
    const json::value* value = object.if_contains(key);
    return value && !value->is_null() ? value : nullptr;
}

std::string Text(const json::value& value, std::string_view member) {
    if (!value.is_string()) throw WrongType(member, "a text");
    return std::string(value.get_string());
}

// An absent map gives nullopt and `{}` an empty map; TextFor refuses both.
std::optional<LocalizedTexts> Texts(const json::object& object, std::string_view key) {
    const json::value* value = Member(object, key);
    if (!value) return std::nullopt;
    if (!value->is_object()) throw WrongType(key, "a map of texts");
    LocalizedTexts texts;
    // Boost.JSON iterates members in document order, and TextFor's fallback to the first text
    // depends on keeping it. A value that is not a text is reported under the map's key, not under
    // its locale.
    for (const auto& entry : value->get_object())
        texts.emplace_back(std::string(entry.key()), Text(entry.value(), key));
    return texts;
}

}  // namespace

ServerVersion ServerVersion::Parse(std::string_view text) {
    boost::system::error_code ec;
    // With an error code passed in, a syntax error is reported through `ec`, which lets the
    // message carry this document's name.
    const json::value document = json::parse(text, ec);
    if (ec) throw std::runtime_error("ServerVersion: not JSON: " + ec.message());
    if (!document.is_object()) throw std::runtime_error("ServerVersion: not a JSON object");
    const json::object& object = document.get_object();

    ServerVersion version;
    if (const json::value* maintenance = Member(object, "maintenance")) {
        if (!maintenance->is_bool()) throw WrongType("maintenance", "a flag");
        version.Maintenance = maintenance->get_bool();
    }
    version.MaintenanceMessage = Texts(object, "server_maintenance");
    version.PreloadStep1 = Texts(object, "preload_step_1");
    version.PreloadStep2 = Texts(object, "preload_step_2");
    version.PreloadStep3 = Texts(object, "preload_step_3");
    version.ServerVersionUpdate = Texts(object, "server_version_update");
    if (const json::value* value = Member(object, "version")) version.Version = Text(*value, "version");
    if (const json::value* versions = Member(object, "versions")) {
        if (!versions->is_array()) throw WrongType("versions", "a list of texts");
        // Engaged before filling, so `[]` stays distinct from a missing list:
        // ClientVersionCheck::Decide calls a client outdated for the first and throws for the
        // second. A null item is not skipped but refused by Text.
        version.Versions.emplace();
        for (const auto& item : versions->get_array()) version.Versions->push_back(Text(item, "versions"));
    }
    if (const json::value* servers = Member(object, "servers")) {
        if (!servers->is_object()) throw WrongType("servers", "a map of server hints");
        version.Servers.emplace();
        for (const auto& entry : servers->get_object()) {
            // A null hint is refused here because the entry does not pass through Member, whereas
            // a null address inside a hint counts as absent and leaves an empty string.
            if (!entry.value().is_object()) throw WrongType("servers", "a map of server hints");
            const json::object& hint = entry.value().get_object();
            ServerHint server;
            if (const json::value* url = Member(hint, "server_url")) server.ServerUrl = Text(*url, "server_url");
            if (const json::value* qox = Member(hint, "qox_version")) server.QoxVersion = Text(*qox, "qox_version");
            version.Servers->emplace_back(std::string(entry.key()), std::move(server));
        }
    }
    return version;
}

const std::string& ServerVersion::TextFor(const std::optional<LocalizedTexts>& texts, const std::string& locale,
                                          std::string_view what) {
    // This check also guarantees that the fallback below has a first element.
    if (!texts || texts->empty()) throw std::runtime_error("ServerVersion: no \"" + std::string(what) + "\" texts");
    // With texts for "en" and "de", the locale "de" gives the second text and "fr" falls back to
    // the first. The result refers into `texts`, so the map must outlive its use.
    for (const auto& [key, text] : *texts)
        if (key == locale) return text;
    return texts->front().second;
}
