/*
 * Lays a JSON object over a ServerSettings by way of one table that ties each key to a member of
 * the struct. ApplyFile reads the whole file and hands its text to Apply, which finds each key in
 * the table and has Assign check and store the value. Apply fills a copy and moves it back at the
 * end, which is how a failure half way leaves the caller's settings alone.
 */
#include "app/ServerSettingsJson.h"

#include <boost/json.hpp>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace {

// One entry per key: a text member or a whole-number member.
struct Key {
    std::string_view Name;
    // Each entry sets exactly one of these two; Assign takes a null Text to mean that Number is
    // set.
    std::string ServerSettings::*Text = nullptr;
    int ServerSettings::*Number = nullptr;
};

// A new setting needs only a row here, since the lookup, the checks and the key list all read this
// table. A number's row has to pass nullptr for the text member first.
const Key Keys[] = {
    {"server_url", &ServerSettings::ServerUrl},
    {"realm", &ServerSettings::Realm},
    {"protocols", &ServerSettings::Protocols},
    {"prefix", &ServerSettings::Prefix},
    {"version", &ServerSettings::Version},
    {"timeout", nullptr, &ServerSettings::Timeout},
    {"client_version_url", &ServerSettings::CurrentClientVersionUrl},
    {"client_version_url_debug", &ServerSettings::CurrentClientVersionUrlDebug},
    {"store_page_url", &ServerSettings::StorePageUrl},
};

const Key* Find(std::string_view name) {
    for (const Key& key : Keys)
        if (key.Name == name) return &key;
    return nullptr;
}

void Assign(const Key& key, const boost::json::value& value, ServerSettings& settings) {
    std::string where = "\"";
    where.append(key.Name).append("\"");
    if (key.Text) {
        if (!value.is_string()) throw std::invalid_argument(where + " must be a string");
        settings.*key.Text = std::string(value.get_string());
        return;
    }
    // A request time-out of zero or less would fail every call at once.
    constexpr std::int64_t largest = INT_MAX;
    // Boost.JSON keeps a whole number as int64, and as uint64 only when it is too large for that.
    // So 30 is stored, 0 and 3000000000 fail the range, and 1.5 or "30" ends in the last branch.
    if (value.is_int64() && value.get_int64() >= 1 && value.get_int64() <= largest) {
        settings.*key.Number = static_cast<int>(value.get_int64());
    } else if (value.is_int64() || value.is_uint64()) {
        throw std::invalid_argument(where + " must be between 1 and " + std::to_string(largest));
    } else {
        throw std::invalid_argument(where + " must be a whole number");
    }
}

}  // namespace

void ServerSettingsJson::Apply(std::string_view json, ServerSettings& settings) {
    boost::json::error_code error;
    const boost::json::value document = boost::json::parse(json, error);
    if (error) throw std::invalid_argument("not valid JSON (" + error.message() + ")");
    if (!document.is_object()) throw std::invalid_argument("the settings must be a JSON object");
    ServerSettings changed = settings;
    for (const auto& member : document.get_object()) {
        const Key* key = Find(member.key());
        if (!key)
            throw std::invalid_argument("unknown key \"" + std::string(member.key()) + "\" (known: " + KeyList() +
                                        ")");
        Assign(*key, member.value(), changed);
    }
    settings = std::move(changed);
}

void ServerSettingsJson::ApplyFile(const std::filesystem::path& file, ServerSettings& settings) {
    const std::string name = "settings file " + file.string();
    std::error_code error;
    // A directory may open like a file and fail only when read, so it is told apart first. With
    // the error code a missing file does not throw here but goes on to the open below, which gives
    // the reason.
    if (std::filesystem::is_directory(file, error)) throw std::runtime_error(name + ": is a directory");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(name + ": cannot be read (" + std::strerror(errno) + ")");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw std::runtime_error(name + ": cannot be read");
    try {
        Apply(text.str(), settings);
    } catch (const std::invalid_argument& bad) {
        throw std::runtime_error(name + ": " + bad.what());
    }
}

std::string ServerSettingsJson::KeyList() {
    std::string list;
    for (const Key& key : Keys) {
        if (!list.empty()) list += ", ";
        list += key.Name;
    }
    return list;
}
