#pragma once

#include <boost/json.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "devserver/BattleScript.h"
#include "devserver/Switches.h"
#include "devserver/TopicScript.h"

namespace devserver {

// Who the server is and who it says the player is.
struct ServerIdentity {
    std::string Realm = "dev";
    // Prefix and version of every procedure and topic name, as "qox.v000001".
    std::string FullPrefix = "qox.v000001";
    // The player's id, sent as the WELCOME's "authid".
    std::string UserId = "100234";
    // "battle_id" of "profile.player_status" while a battle is in progress.
    std::string BattleId = "b-1001";
};

// The server's answers, read once from a data folder:
//   server.json   identity (realm, prefix, version, user id, battle id)
//   version.json  the client-version document; "{port}" stands for the server's own port
//   world.json    the world configuration
//   answers.json  per short procedure name, the RESULT's positional arguments, or
//                 {"successive": [positional arguments, ...]}: the first call on a connection
//                 gets the first, the next the next, and the last repeats; the town's
//                 "profile.town.view" and "profile.town.upgrade_view" give the one of the
//                 number of building upgrades answered on the connection instead
//   answers/*.json  more of the same, one file per subsystem; a procedure is answered by one file only
//   battle/*.json   scripted battles (BattleScript), one battle id per file
//   topics/*.json   scripted publishing on other topics (TopicScript), one topic per file
class Fixtures {
public:
    // Throws std::runtime_error naming the file that is missing or not JSON.
    static Fixtures Load(const std::string& folder);

    const ServerIdentity& Identity() const { return _identity; }
    // The client-version document for a server on `port`, as the switches change it.
    std::string VersionDocument(std::uint16_t port, const Switches& switches) const;
    const std::string& WorldVersion() const { return _worldVersion; }
    const std::string& WorldText() const { return _worldText; }
    const std::string& WorldBytes() const { return _worldBytes; }
    // The "types" of a consumable item of the world ("scroll", "currency"...), or null for
    // an id the world does not list.
    const std::vector<std::string>* ItemTypes(std::string_view itemId) const;
    // The positional arguments answering a procedure, or null when it has none; of
    // successive answers, the one for the call with that index (from 0; the last repeats).
    const boost::json::array* Answer(std::string_view procedure, std::size_t call = 0) const;
    // The first answer of each procedure.
    const boost::json::object& Answers() const { return _answers; }
    // Every answer of each procedure given successive answers, in order.
    const std::map<std::string, std::vector<boost::json::array>, std::less<>>& SuccessiveAnswers() const {
        return _successive;
    }
    // The scripted battle of that id, or null.
    const BattleScript* Battle(std::string_view battleId) const;
    const std::map<std::string, BattleScript, std::less<>>& Battles() const { return _battles; }
    // The scripts of other topics, by topic.
    const std::map<std::string, TopicScript, std::less<>>& Topics() const { return _topics; }
    // Answers the procedure with these positional arguments from now on, over whatever a
    // file gave (an in-process server's test scripts a refusal this way).
    void SetAnswer(std::string_view procedure, boost::json::array positional) {
        SetAnswers(procedure, {std::move(positional)});
    }
    // Successive answers from now on; the last repeats. Throws std::invalid_argument for none.
    void SetAnswers(std::string_view procedure, std::vector<boost::json::array> answers);
    // Scripts the script's topic from now on, over whatever a file gave.
    void SetTopicScript(TopicScript script) {
        const std::string topic = script.Topic();
        _topics.insert_or_assign(topic, std::move(script));
    }

private:
    ServerIdentity _identity;
    boost::json::object _version;
    std::string _worldText;
    std::string _worldVersion;
    std::string _worldBytes;
    std::map<std::string, std::vector<std::string>, std::less<>> _itemTypes;
    boost::json::object _answers;
    std::map<std::string, BattleScript, std::less<>> _battles;
    std::map<std::string, std::vector<boost::json::array>, std::less<>> _successive;
    std::map<std::string, TopicScript, std::less<>> _topics;
};

}  // namespace devserver
