#pragma once

#include <boost/json.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "devserver/BattleScript.h"
#include "devserver/Switches.h"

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
//   answers.json  per short procedure name, the RESULT's positional arguments
//   answers/*.json  more of the same, one file per subsystem; a procedure is answered by one file only
//   battle/*.json   scripted battles (BattleScript), one battle id per file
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
    // The positional arguments answering a procedure, or null when it has none.
    const boost::json::array* Answer(std::string_view procedure) const;
    const boost::json::object& Answers() const { return _answers; }
    // The scripted battle of that id, or null.
    const BattleScript* Battle(std::string_view battleId) const;
    const std::map<std::string, BattleScript, std::less<>>& Battles() const { return _battles; }
    // Answers the procedure with these positional arguments from now on, over whatever a
    // file gave (an in-process server's test scripts a refusal this way).
    void SetAnswer(std::string_view procedure, boost::json::array positional) {
        _answers[procedure] = std::move(positional);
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
};

}  // namespace devserver
