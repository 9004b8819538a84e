/*
 * Loads a data folder into memory once and then answers lookups from it. Load reads the identity
 * first, since the topic scripts need the user id, then the version document, the world, the
 * answers and the scripts; a file that is missing, malformed or in conflict with another stops the
 * load with an exception naming the trouble. Answers live in two containers that SetAnswers keeps
 * in step: the first answer of each procedure, and the whole list where there are several. The
 * lookups return pointers into this storage, or null when nothing is listed.
 */
#include "devserver/Fixtures.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "devserver/WorldArchive.h"

namespace devserver {

namespace json = boost::json;

namespace {

// Binary mode keeps the bytes as they are on every platform. An empty file gives an empty text,
// which ReadJson then refuses.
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

// Returns a reference into the value passed in. With a temporary, the caller must copy the object
// within the same expression, as Load does for the version document and the answers.
const json::object& AsObject(const json::value& value, const std::string& path) {
    if (!value.is_object()) throw std::runtime_error("The fixture " + path + " is not a JSON object");
    return value.get_object();
}

// A member of another type counts as missing: a "user_id" written as a number gives the fallback,
// not its digits.
std::string TextMember(const json::object& object, std::string_view key, const std::string& fallback) {
    const json::value* value = object.if_contains(key);
    return value && value->is_string() ? std::string(value->get_string()) : fallback;
}

// The search goes on after the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, or the loop would not end.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// answers.json, then every .json below answers/ in name order: each subsystem keeps its own file.
std::vector<std::string> AnswerFiles(const std::string& folder) {
    // Listed without a check, so a folder without answers.json fails when the file is read, while
    // a missing answers/ folder is accepted.
    std::vector<std::string> files{folder + "/answers.json"};
    const std::filesystem::path more = std::filesystem::path(folder) / "answers";
    std::error_code ec;
    if (!std::filesystem::is_directory(more, ec)) return files;
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(more))
        if (entry.is_regular_file() && entry.path().extension() == ".json") found.push_back(entry.path().string());
    // Directory iteration has no set order; sorting makes the load, and the file named in a
    // duplicate error, the same on every machine.
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
    return files;
}

// Every .json directly in the folder's `sub`/, in name order; none without the folder.
std::vector<std::string> ScriptFiles(const std::string& folder, const char* sub) {
    const std::filesystem::path scripts = std::filesystem::path(folder) / sub;
    std::vector<std::string> found;
    std::error_code ec;
    if (!std::filesystem::is_directory(scripts, ec)) return found;
    for (const auto& entry : std::filesystem::directory_iterator(scripts))
        if (entry.is_regular_file() && entry.path().extension() == ".json") found.push_back(entry.path().string());
    std::sort(found.begin(), found.end());
    return found;
}

// One answer (a list of positional arguments) or {"successive": [answer, ...]}.
template <class Fail>
std::vector<json::array> ReadAnswers(const json::value& entry, const Fail& fail) {
    // A bare list is one answer: [1, 2] is a single answer with two arguments, while
    // {"successive": [[1], [2]]} is two answers with one argument each.
    if (entry.is_array()) return {entry.get_array()};
    const json::value* successive =
        entry.is_object() ? entry.get_object().if_contains("successive") : nullptr;
    // Any further key beside "successive" is refused, so a misspelt or stray member is reported
    // and not silently dropped.
    if (!successive || entry.get_object().size() != 1)
        throw fail("is not a list of positional arguments nor {\"successive\": [...]}");
    if (!successive->is_array() || successive->get_array().empty())
        throw fail("has no \"successive\" answers");
    std::vector<json::array> answers;
    for (const json::value& answer : successive->get_array()) {
        if (!answer.is_array())
            throw fail("has a successive answer that is not a list of positional arguments");
        answers.push_back(answer.get_array());
    }
    return answers;
}

}  // namespace

// Replaces everything known for the procedure. The first answer is copied before the list is moved
// away. A single answer also erases an older successive list, which Answer would otherwise find
// first and keep serving.
void Fixtures::SetAnswers(std::string_view procedure, std::vector<json::array> answers) {
    if (answers.empty()) throw std::invalid_argument("No answer to " + std::string(procedure));
    _answers[procedure] = answers.front();
    if (answers.size() > 1)
        _successive[std::string(procedure)] = std::move(answers);
    else
        _successive.erase(std::string(procedure));
}

Fixtures Fixtures::Load(const std::string& folder) {
    Fixtures fixtures;
    const std::string serverPath = folder + "/server.json";
    const json::value server = ReadJson(serverPath, ReadFile(serverPath));
    const json::object& identity = AsObject(server, serverPath);
    ServerIdentity defaults;
    fixtures._identity.Realm = TextMember(identity, "realm", defaults.Realm);
    // The parts are joined with a dot: "qox" and "v000001" give "qox.v000001". Each falls back on
    // its own when absent.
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
    if (const json::value* items = world.get_object().if_contains("consumable_items");
        items && items->is_array())
        for (const json::value& item : items->get_array()) {
            const json::object* record = item.if_object();
            const json::value* id = record ? record->if_contains("id") : nullptr;
            const json::value* types = record ? record->if_contains("types") : nullptr;
            // Records without a text id or a list of types are skipped, not treated as errors.
            if (!id || !id->is_string() || !types || !types->is_array()) continue;
            // Creates the entry even when the list of types is empty, so ItemTypes then gives an
            // empty list and not null. Two records with the same id add to one list.
            std::vector<std::string>& held = fixtures._itemTypes[std::string(id->get_string())];
            for (const json::value& type : types->get_array())
                if (type.is_string()) held.emplace_back(type.get_string());
        }

    for (const std::string& answersPath : AnswerFiles(folder)) {
        const json::object answers = AsObject(ReadJson(answersPath, ReadFile(answersPath)), answersPath);
        for (const auto& entry : answers) {
            const std::string procedure(entry.key());
            const auto fail = [&](const std::string& what) {
                return std::runtime_error("The answer to " + procedure + " in " + answersPath + " " + what);
            };
            // Checked before SetAnswers, which would overwrite the earlier file's answer without a
            // word.
            if (fixtures._answers.contains(procedure)) throw fail("is given by another answers file too");
            fixtures.SetAnswers(procedure, ReadAnswers(entry.value(), fail));
        }
    }
    for (const std::string& topicPath : ScriptFiles(folder, "topics")) {
        TopicScript script = TopicScript::FromJson(ReadJson(topicPath, ReadFile(topicPath)), topicPath,
                                                   fixtures._identity.UserId);
        // Taken out before the script is moved into the map; the error message needs it as well.
        const std::string topic = script.Topic();
        if (!fixtures._topics.emplace(topic, std::move(script)).second)
            throw std::runtime_error("The topic " + topic + " in " + topicPath +
                                     " is scripted by another file too");
    }
    for (const std::string& battlePath : ScriptFiles(folder, "battle")) {
        BattleScript script = BattleScript::FromJson(ReadJson(battlePath, ReadFile(battlePath)), battlePath);
        const std::string id = script.BattleId();
        if (!fixtures._battles.emplace(id, std::move(script)).second)
            throw std::runtime_error("The battle " + id + " in " + battlePath + " is scripted by another file too");
    }
    // Runs after every battle file is loaded, so a battle may borrow steps from one whose file
    // comes later. The source must have steps of its own: if A names B and B names C, A is
    // refused, and so is a battle that names itself.
    for (auto& [id, script] : fixtures._battles) {
        if (script.StepsOf().empty()) continue;
        const BattleScript* source = fixtures.Battle(script.StepsOf());
        if (!source || !source->StepsOf().empty())
            throw std::runtime_error("The battle " + id + " plays the steps of " + script.StepsOf() +
                                     ", which has no steps of its own");
        script.PlayStepsOf(*source);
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

const BattleScript* Fixtures::Battle(std::string_view battleId) const {
    auto found = _battles.find(battleId);
    return found == _battles.end() ? nullptr : &found->second;
}

const std::vector<std::string>* Fixtures::ItemTypes(std::string_view itemId) const {
    auto found = _itemTypes.find(itemId);
    return found == _itemTypes.end() ? nullptr : &found->second;
}

// With three successive answers, calls 0, 1 and 2 get their own and call 5 gets index 2. The
// subtraction cannot wrap, as SetAnswers stores only lists of two or more here. For a single
// answer the call index plays no part. Use the pointer before the next SetAnswers, which may
// replace or move what it points to.
const json::array* Fixtures::Answer(std::string_view procedure, std::size_t call) const {
    if (auto successive = _successive.find(procedure); successive != _successive.end())
        return &successive->second[std::min(call, successive->second.size() - 1)];
    const json::value* answer = _answers.if_contains(procedure);
    return answer ? &answer->get_array() : nullptr;
}

}  // namespace devserver
