#pragma once

#include <boost/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "devserver/ChatEcho.h"
#include "devserver/Fixtures.h"
#include "devserver/GuildRoster.h"
#include "devserver/Switches.h"

namespace devserver {

// What the server does in answer to one message, in order.
struct Outgoing {
    enum class Kind { Text, Close, Drop };
    Kind What = Kind::Text;
    std::string Text;  // Text: the message; Close: the reason
    std::uint16_t Code = 0;

    static Outgoing Message(std::string text) { return {Kind::Text, std::move(text), 0}; }
    static Outgoing CloseWith(std::uint16_t code, std::string reason) {
        return {Kind::Close, std::move(reason), code};
    }
    static Outgoing DropConnection() { return {Kind::Drop, {}, 0}; }
};

// A call as the server received it: short procedure name and its arguments object.
// The commands of a batch follow the batch's own entry, marked InBatch.
struct ReceivedCall {
    std::string Procedure;
    boost::json::object Arguments;
    bool InBatch = false;
};

// A call the server answered: a RESULT went back for it, or with Error set an ERROR. A
// batch's commands follow the batch's own entry, marked InBatch; Error is then the error
// entry the batch gave the command.
struct AnsweredCall {
    std::string Procedure;
    bool InBatch = false;
    std::string Error;

    // "answered <procedure>", then " in batch" and " with <error>" where they apply.
    std::string Line() const;
};

// The player's client data, shared by every connection of the server.
class ClientDataStore {
public:
    void Set(const std::string& key, const std::string& value);
    // The stored pairs over the given ones.
    boost::json::object Merged(const boost::json::object& base) const;

private:
    mutable std::mutex _mutex;
    std::map<std::string, std::string> _values;
};

// The game server's side of one WAMP connection, without the socket: every received text
// gives what to send back. Input it cannot read is refused with a WAMP error, or with an
// ABORT and a close when nothing in it can be answered.
class GameSession {
public:
    struct Context {
        const Fixtures* Data = nullptr;
        Switches Flags;
        ClientDataStore* ClientData = nullptr;
        std::function<void(const ReceivedCall&)> Record;
        // "subscribe <topic>" or "unsubscribe <topic>" (short names) once the server agreed.
        std::function<void(const std::string&)> RecordTopic = nullptr;
        std::function<void(const AnsweredCall&)> RecordAnswer = nullptr;
    };

    explicit GameSession(Context context);

    std::vector<Outgoing> Receive(std::string_view text);
    // An EVENT for every subscription to the topic (short name, as "player.100234").
    std::vector<Outgoing> Publish(std::string_view topic, const boost::json::value& payload);
    bool IsEstablished() const { return _state == State::Established; }

private:
    enum class State { AwaitHello, AwaitAuthenticate, Established, Closed };

    std::vector<Outgoing> OnHello(const boost::json::array& message);
    std::vector<Outgoing> OnAuthenticate(const boost::json::array& message);
    std::vector<Outgoing> OnCall(const boost::json::array& message);
    std::vector<Outgoing> OnSubscribe(const boost::json::array& message);
    std::vector<Outgoing> OnUnsubscribe(const boost::json::array& message);
    std::vector<Outgoing> OnPublish(const boost::json::array& message);
    std::vector<Outgoing> OnGoodbye();
    std::vector<Outgoing> Abort(std::string_view reason, std::string_view message);

    // The answer's positional arguments, or null for a procedure the server does not have.
    std::optional<boost::json::array> AnswerFor(const std::string& procedure, const boost::json::object& arguments);
    // The batch's entries, one per command in order (the last left out when the switch
    // says so); the answered commands are added to `answered`.
    boost::json::array BatchAnswer(const boost::json::array& commands, std::vector<AnsweredCall>& answered);
    // The call (or a command of the batch) is of the procedure the switch leaves unanswered.
    bool IsUnanswered(const std::string& procedure, const boost::json::object& arguments) const;
    void RecordAnswer(const std::string& procedure, bool inBatch, std::string_view error = {}) const;
    // Queues the events of the scripted battle's next step when this call is its trigger,
    // and gives the call the step's own answer when it has one; a restart or a leave
    // starts the script again. The events go out around the call's answer (Answered).
    void PlayBattleScript(const std::string& procedure, const boost::json::object& arguments,
                          boost::json::array& answer);
    // Queues into `into` the events of every topic script's next step that this call
    // triggers (giving the call the step's own answer when it has one).
    void PlayTopicScripts(std::string_view trigger, boost::json::array* answer, std::vector<Outgoing>& into);
    // Queues the guild chat's push of a message the player sent (ChatEcho).
    void EchoChatMessage(const std::string& procedure, const boost::json::object& arguments,
                         const boost::json::array& answer);
    // The RESULT of the call with the scripted events queued before and after it.
    std::vector<Outgoing> Answered(std::int64_t id, boost::json::array answer);
    // The random arena queue: a "waiting" interim answer at once, then the fixture's answer
    // (an opponent found) unless the queue is held; leaving it ends a waiting queue call
    // without a battle.
    std::vector<Outgoing> EnterArenaQueue(std::int64_t id, boost::json::array answer, bool progressive);
    std::vector<Outgoing> LeaveArenaQueue(std::int64_t id, boost::json::array answer);
    // The short name of a full procedure or topic name, or empty when the prefix differs.
    std::string ShortName(std::string_view name) const;
    // The guild answer as the roster has changed it, or null when there is none.
    std::optional<boost::json::object> RosterGuild() const;
    // An answered role call: the roster takes it in and the player's topic hears of the
    // changed guild after the answer. A call without a member of the guild is refused instead.
    void RoleCall(const std::string& procedure, const boost::json::object& arguments,
                  boost::json::array& answer);

    Context _context;
    State _state = State::AwaitHello;
    int _calls = 0;
    std::int64_t _nextId = 1;
    std::map<std::int64_t, std::string> _subscriptions;
    // The switch's one refusal of a battle topic's unsubscribe was given.
    bool _refusedBattleUnsubscribe = false;
    // Per battle id, the index of its script's step after the last one played.
    std::map<std::string, std::size_t> _battleSteps;
    // Per topic script, the index of its step after the last one played.
    std::map<std::string, std::size_t, std::less<>> _topicSteps;
    // Per procedure, the calls answered from the fixtures (successive answers).
    std::map<std::string, std::size_t, std::less<>> _answerCalls;
    // The building upgrades answered on this connection: the town's two views give the
    // successive answer of that index instead of counting their own calls.
    std::size_t _townUpgrades = 0;
    std::vector<Outgoing> _scriptedBefore;
    std::vector<Outgoing> _scripted;
    // The queue call waiting for an opponent.
    std::optional<std::int64_t> _arenaQueueCall;
    // The player's guild as this connection's role calls left it.
    GuildRoster _roster;
    ChatEcho _chatEcho;
};

}  // namespace devserver
