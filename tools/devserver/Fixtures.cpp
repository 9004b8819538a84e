#include "devserver/Fixtures.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "devserver/WorldArchive.h"

namespace devserver {

namespace json = boost::json;

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("Cannot read the fixture " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

json::value ReadJson(const std::string& path, const std::string& text) {
    boost::system::error_code ec;
    json::value value = json::parse(text, ec);
    if (ec) throw std::runtime_error("The fixture " + path + " is not JSON: " + ec.message());
    return value;
}

const json::object& AsObject(const json::value& value, const std::string& path) {
    if (!value.is_object()) throw std::runtime_error("The fixture " + path + " is not a JSON object");
    return value.get_object();
}

std::string TextMember(const json::object& object, std::string_view key, const std::string& fallback) {
    const json::value* value = object.if_contains(key);
    return value && value->is_string() ? std::string(value->get_string()) : fallback;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

Fixtures Fixtures::Load(const std::string& folder) {
    Fixtures fixtures;
    const std::string serverPath = folder + "/server.json";
    const json::value server = ReadJson(serverPath, ReadFile(serverPath));
    const json::object& identity = AsObject(server, serverPath);
    ServerIdentity defaults;
    fixtures._identity.Realm = TextMember(identity, "realm", defaults.Realm);
    fixtures._identity.FullPrefix = TextMember(identity, "prefix", "qox") + "." +
                                    TextMember(identity, "version", "v000001");
    fixtures._identity.UserId = TextMember(identity, "user_id", defaults.UserId);
    fixtures._identity.BattleId = TextMember(identity, "battle_id", defaults.BattleId);

    const std::string versionPath = folder + "/version.json";
    fixtures._version = AsObject(ReadJson(versionPath, ReadFile(versionPath)), versionPath);

    const std::string worldPath = folder + "/world.json";
    fixtures._worldText = ReadFile(worldPath);
    const json::value world = ReadJson(worldPath, fixtures._worldText);
    fixtures._worldVersion = TextMember(AsObject(world, worldPath), "version", "");
    fixtures._worldBytes = WorldArchive::Compress(fixtures._worldText);

    const std::string answersPath = folder + "/answers.json";
    fixtures._answers = AsObject(ReadJson(answersPath, ReadFile(answersPath)), answersPath);
    for (const auto& entry : fixtures._answers) {
        if (!entry.value().is_array())
            throw std::runtime_error("The answer to " + std::string(entry.key()) + " in " + answersPath +
                                     " is not a list of positional arguments");
    }
    return fixtures;
}

std::string Fixtures::VersionDocument(std::uint16_t port, const Switches& switches) const {
    json::object document = _version;
    if (switches.Maintenance) document["maintenance"] = true;
    if (switches.OutdatedVersion) document["versions"] = json::array{};
    std::string text = json::serialize(document);
    ReplaceAll(text, "{port}", std::to_string(port));
    return text;
}

const json::array* Fixtures::Answer(std::string_view procedure) const {
    const json::value* answer = _answers.if_contains(procedure);
    return answer ? &answer->get_array() : nullptr;
}

}  // namespace devserver
