/*
 * Plays the server's end of one WAMP connection from fixtures: a JSON text comes in, and a list of
 * texts to send, closes or drops goes out. Receive moves the session from HELLO through
 * AUTHENTICATE to established, then hands each message to the handler for its code. For a call,
 * AnswerFor finds the answer and updates the guild, town and client data state, after which the
 * scripts may replace that answer and queue events. The queued events wait in two member lists
 * until Answered puts them around the RESULT, so scripts have to run before it. A batch takes its
 * commands through the same steps and packs their answers into one RESULT.
 */
#include "devserver/GameSession.h"

#include <algorithm>
#include <optional>

namespace devserver {

namespace json = boost::json;

namespace {

// The first element of a WAMP message. The enum is unscoped so that its values convert to
// integers, both in comparisons and inside the JSON arrays given to Text. AbortCode and
// PublishCode carry the suffix because the methods Abort and Publish would hide the plain names
// inside GameSession.
enum Code : std::int64_t {
    Hello = 1,
    Welcome = 2,
    AbortCode = 3,
    Challenge = 4,
    Authenticate = 5,
    Goodbye = 6,
    Error = 8,
    PublishCode = 16,
    Published = 17,
    SubscribeCode = 32,
    Subscribed = 33,
    UnsubscribeCode = 34,
    Unsubscribed = 35,
    Event = 36,
    Call = 48,
    Result = 50,
};

constexpr std::string_view NoSuchProcedure = "wamp.error.no_such_procedure";
constexpr std::string_view InvalidArgument = "wamp.error.invalid_argument";
constexpr std::string_view ProtocolViolation = "wamp.error.protocol_violation";

// Procedures are compared by short name, after ShortName has cut the prefix, so none of these
// constants may include it.
constexpr std::string_view ArenaQueue = "profile.pvp_random_enter";
constexpr std::string_view ArenaQueueExit = "pvp_random.exit";
constexpr std::string_view Batch = "batch.batch";
constexpr std::string_view GuildInfo = "guilds.get_guild_info";
constexpr std::string_view GuildLeave = "guilds.guild_member_leave";
constexpr std::string_view GuildJoin = "guilds.guild_member_join";
constexpr std::string_view GuildCreate = "guilds.guild_create";
// The rank of a player whose join request waits.
constexpr std::int64_t RequestRank = 999;
constexpr std::string_view TownView = "profile.town.view";
constexpr std::string_view TownUpgradeView = "profile.town.upgrade_view";
constexpr std::string_view TownUpgrade = "profile.town.upgrade_building";
constexpr std::string_view BarrackFlag = "QuestsTutorialManager.OnTownGoToBarrack";
// A guild member's rank, as the guild's own records name it.
constexpr std::int64_t MemberRank = 10;

// Takes the array by value so that callers can write a whole message as a braced list.
std::string Text(json::array message) { return json::serialize(message); }

// A CALL's options ask for interim results.
bool AsksForProgress(const json::array& message) {
    // A CALL is [48, id, options, procedure, arguments], so the options are at index 2. Anything
    // but a literal true there counts as no.
    if (message.size() < 3 || !message[2].is_object()) return false;
    const json::value* progress = message[2].get_object().if_contains("receive_progress");
    return progress && progress->is_bool() && progress->get_bool();
}

// A refusal with a message for the player: code 2 and the localization key of its text.
json::array PlayerRefusal(const char* error, const char* key) {
    // The record sits in an array because an answer is the list of a RESULT's positional
    // arguments. Its code makes IsRefusal true, so the answer plays no script step unless the step
    // brings an answer of its own.
    return json::array{json::object{
        {"code", 2},
        {"error", error},
        {"user_text", json::array{json::object{{"key", json::array{key}}, {"params", json::array{}}}}}}};
}

// An answer whose record carries a code other than 0.
bool IsRefusal(const json::array& answer) {
    // An answer without a record, or a record without a code, counts as success. A code that is
    // not an integer, such as the text "0", counts as a refusal.
    if (answer.empty() || !answer[0].is_object()) return false;
    const json::value* code = answer[0].get_object().if_contains("code");
    return code && !(code->is_int64() && code->get_int64() == 0);
}

// A join answer that makes the player a requester, not a member.
bool IsRequest(const json::array& answer) {
    if (answer.empty() || !answer[0].is_object()) return false;
    const json::value* rank = answer[0].get_object().if_contains("guild_rank_id");
    return rank && rank->is_int64() && rank->get_int64() == RequestRank;
}

// "profile.items.get" asked for some item types: the held items of other types are left out
// of its "reward" (no types asked: every item).
void KeepItemsOfTypes(json::object& answer, const json::object& arguments, const Fixtures& data) {
    // A missing or empty type list, or a reward that is no array, leaves the answer as the fixture
    // gave it.
    const json::value* asked = arguments.if_contains("item_type");
    json::value* reward = answer.if_contains("reward");
    if (!asked || !asked->is_array() || asked->get_array().empty() || !reward || !reward->is_array()) return;
    const json::array& types = asked->get_array();
    json::array kept;
    for (json::value& item : reward->get_array()) {
        const json::value* id = item.is_object() ? item.get_object().if_contains("id") : nullptr;
        const std::vector<std::string>* held =
            id && id->is_string() ? data.ItemTypes(id->get_string()) : nullptr;
        // With a filter in force, an item without a text id, or one whose types the fixtures do
        // not know, is left out.
        if (!held) continue;
        const bool wanted = std::any_of(held->begin(), held->end(), [&](const std::string& type) {
            // The asked types are JSON values, so the held type is wrapped in one to compare; an
            // asked entry that is not a text matches nothing.
            return std::find(types.begin(), types.end(), json::value(type)) != types.end();
        });
        // Moving the item out is fine because the whole reward array is replaced after the loop.
        if (wanted) kept.push_back(std::move(item));
    }
    *reward = std::move(kept);
}

// The step of the script that this trigger plays, the script's progress on the connection
// moved past it, or null. A call's answer becomes the step's own when it has one; a call the
// fixtures refuse plays nothing, and the step waits for the next call.
template <class Script>
const typename Script::Step* PlayStep(const Script& script, std::size_t& played, std::string_view trigger,
                                      const Switches& switches, json::array* answer) {
    // Only the next step is compared with the trigger. A call that would trigger a later step
    // plays nothing and leaves the progress where it is.
    const std::optional<std::size_t> next = script.NextStep(played, switches);
    if (!next || script.Steps()[*next].On != trigger) return nullptr;
    const typename Script::Step& step = script.Steps()[*next];
    // The step's own answer comes first, so such a step plays even when the fixture refused the
    // call. Subscriptions pass null here, having no answer to replace or check.
    if (answer) {
        if (step.Answer)
            *answer = *step.Answer;
        else if (IsRefusal(*answer))
            return nullptr;
    }
    // Counts from the index NextStep chose, not from the old progress: with played at 2 and a next
    // step of 4, it becomes 5.
    played = *next + 1;
    return &step;
}

// Gives null for a missing element, a negative number, a fraction, or a number too large for
// int64, which the parser stores as unsigned.
std::optional<std::int64_t> IdAt(const json::array& message, std::size_t index) {
    if (index >= message.size() || !message[index].is_int64()) return std::nullopt;
    const std::int64_t id = message[index].get_int64();
    if (id < 0) return std::nullopt;
    return id;
}

// The pointer leads into the message, so it is good only as long as the message lives.
const json::string* TextAt(const json::array& message, std::size_t index) {
    if (index >= message.size() || !message[index].is_string()) return nullptr;
    return &message[index].get_string();
}

// The request type tells the client which kind of request failed. An unknown procedure in call 7
// gives [8, 48, 7, {}, "wamp.error.no_such_procedure"].
Outgoing ErrorFor(std::int64_t requestType, std::int64_t id, std::string_view error) {
    return Outgoing::Message(Text({Error, requestType, id, json::object{}, error}));
}

// A ticket names the device at least: the login identity of a player who is signed in
// nowhere else is the device id and the stored user GUID.
bool IsTicket(std::string_view signature) {
    // With an error code passed in, unreadable text makes parse report instead of throw, and the
    // ticket is simply refused.
    boost::system::error_code ec;
    const json::value ticket = json::parse(signature, ec);
    if (ec || !ticket.is_object()) return false;
    const json::object& members = ticket.get_object();
    const json::value* device = members.if_contains("device_id");
    // A null device_id passes, but the member has to be there; for user_guid its presence is
    // enough, whatever its value.
    return device && members.contains("user_guid") && (device->is_string() || device->is_null());
}

// The player's id as the guild's records hold it (0 when the identity's is no number).
std::int64_t PlayerUid(const Fixtures& data) {
    // stoll throws for text that does not start with a number and for a number out of range; both
    // end as 0. Digits followed by other text are read up to that text.
    try {
        return std::stoll(data.Identity().UserId);
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace

std::string AnsweredCall::Line() const {
    std::string line = "answered " + Procedure;
    if (InBatch) line += " in batch";
    if (!Error.empty()) line += " with " + Error;
    return line;
}

void ClientDataStore::Set(const std::string& key, const std::string& value) {
    // Connections share the store, so reads and writes of the map both take the lock.
    std::lock_guard lock(_mutex);
    _values[key] = value;
}

json::object ClientDataStore::Merged(const json::object& base) const {
    // The base is copied before the lock is taken, so the lock covers only the merge. On an equal
    // key the stored value replaces the base's.
    json::object merged = base;
    std::lock_guard lock(_mutex);
    for (const auto& [key, value] : _values) merged[key] = value;
    return merged;
}

// The roster is built from _context, which works because _context is declared before _roster and
// so initialized first. Data is dereferenced here and must not be null.
GameSession::GameSession(Context context)
    : _context(std::move(context)), _roster(PlayerUid(*_context.Data), _context.Flags.GuildMaster) {
    // The master is a member first of all: the guild, its chat and the profile's guild.
    if (_context.Flags.GuildMaster) _context.Flags.GuildMember = true;
}

std::vector<Outgoing> GameSession::Receive(std::string_view text) {
    // After an abort or a goodbye, further texts get no reply at all.
    if (_state == State::Closed) return {};
    json::parse_options options;
    // Text nested deeper than 64 levels is a parse error and ends the session like other
    // unreadable input.
    options.max_depth = 64;
    boost::system::error_code ec;
    json::value parsed = json::parse(text, ec, {}, options);
    // The checks run in this order because get_array may be called only on an array, and element 0
    // read only when there is one.
    if (ec || !parsed.is_array() || parsed.get_array().empty() || !parsed.get_array()[0].is_int64())
        return Abort(ProtocolViolation, "A WAMP message is a JSON array that starts with its code");
    const json::array& message = parsed.get_array();
    const std::int64_t code = message[0].get_int64();
    switch (_state) {
        case State::AwaitHello:
            if (code == Hello) return OnHello(message);
            return Abort(ProtocolViolation, "Expected HELLO");
        case State::AwaitAuthenticate:
            if (code == Authenticate) return OnAuthenticate(message);
            return Abort(ProtocolViolation, "Expected AUTHENTICATE");
        case State::Established:
            switch (code) {
                case Call: return OnCall(message);
                case SubscribeCode: return OnSubscribe(message);
                case UnsubscribeCode: return OnUnsubscribe(message);
                case PublishCode: return OnPublish(message);
                case Goodbye: return OnGoodbye();
                default: return Abort(ProtocolViolation, "Unexpected message code " + std::to_string(code));
            }
        // Already returned at the top; the case keeps the switch complete over the states.
        case State::Closed: break;
    }
    return {};
}

std::vector<Outgoing> GameSession::OnHello(const json::array& message) {
    const json::string* realm = TextAt(message, 1);
    // HELLO is [1, realm, details]. A failed check here goes through Abort, which closes the
    // session, so the client cannot try a second HELLO on this connection.
    if (!realm || message.size() < 3 || !message[2].is_object())
        return Abort(ProtocolViolation, "HELLO carries a realm and details");
    if (*realm != _context.Data->Identity().Realm) return Abort("wamp.error.no_such_realm", "Unknown realm");
    const json::value* methods = message[2].get_object().if_contains("authmethods");
    bool ticket = false;
    if (methods && methods->is_array()) {
        // The client may offer several methods in any order; one "ticket" among them is enough.
        for (const auto& method : methods->get_array()) ticket = ticket || method == "ticket";
    }
    if (!ticket) return Abort("wamp.error.no_auth_method", "Only ticket authentication is offered");
    _state = State::AwaitAuthenticate;
    return {Outgoing::Message(Text({Challenge, "ticket", json::object{}}))};
}

std::vector<Outgoing> GameSession::OnAuthenticate(const json::array& message) {
    const json::string* signature = TextAt(message, 1);
    // The signature is a text that itself holds a JSON object, which IsTicket parses. The switch
    // refuses even a well-formed ticket.
    if (_context.Flags.RefuseTicket || !signature || !IsTicket(*signature))
        return Abort("wamp.error.not_authorized", "The ticket was refused");
    _state = State::Established;
    json::object details{{"authid", _context.Data->Identity().UserId},
                         {"authrole", "user"},
                         {"authmethod", "ticket"},
                         {"roles", json::object{{"broker", json::object{}}, {"dealer", json::object{}}}}};
    // The session id comes from the counter that also numbers subscriptions, events and
    // acknowledged publications. It starts at 1, so the session is 1 and the next id given out is
    // 2.
    std::vector<Outgoing> out{Outgoing::Message(Text({Welcome, _nextId++, std::move(details)}))};
    // A limit of 0 has to act here, because OnCall checks the limit only once a call has arrived.
    if (_context.Flags.DropAfterCalls == 0) out.push_back(Outgoing::DropConnection());
    return out;
}

std::vector<Outgoing> GameSession::OnCall(const json::array& message) {
    const std::optional<std::int64_t> id = IdAt(message, 1);
    const json::string* procedure = TextAt(message, 3);
    // Without a request id there is nothing an ERROR could refer to, so the session ends. With an
    // id, a malformed call costs only that call.
    if (!id) return Abort(ProtocolViolation, "CALL carries a request id");
    if (!procedure) return {ErrorFor(Call, *id, InvalidArgument)};
    json::object arguments;
    // Missing or empty positional arguments leave an empty object. Only the first positional
    // argument is read, and it has to be an object.
    if (message.size() > 4) {
        if (!message[4].is_array()) return {ErrorFor(Call, *id, InvalidArgument)};
        const json::array& positional = message[4].get_array();
        if (!positional.empty()) {
            if (!positional[0].is_object()) return {ErrorFor(Call, *id, InvalidArgument)};
            arguments = positional[0].get_object();
        }
    }
    const std::string name = ShortName(*procedure);
    // A name outside the prefix has no short form, so the records show it in full.
    const std::string shown = name.empty() ? std::string(*procedure) : name;
    // Recorded before the drop and silence checks, so calls that never get an answer appear in the
    // record too.
    if (_context.Record) _context.Record({shown, arguments, false});
    ++_calls;
    // With a limit of 3, the third call is recorded and then the connection drops without
    // answering it. A batch counts as one call, whatever its number of commands.
    if (_context.Flags.DropAfterCalls && _calls >= *_context.Flags.DropAfterCalls)
        return {Outgoing::DropConnection()};
    if (_context.Flags.Silent || IsUnanswered(name, arguments)) return {};
    if (name == Batch) {
        const json::value* commands = arguments.if_contains("commands");
        if (!commands || !commands->is_array()) {
            RecordAnswer(name, false, InvalidArgument);
            return {ErrorFor(Call, *id, InvalidArgument)};
        }
        // The commands' records are held back here, so that the batch's own entry can be recorded
        // before them.
        std::vector<AnsweredCall> answered;
        json::array answer{
            json::object{{"code", 0}, {"response", BatchAnswer(commands->get_array(), answered)}}};
        RecordAnswer(name, false);
        if (_context.RecordAnswer)
            for (const AnsweredCall& command : answered) _context.RecordAnswer(command);
        return Answered(*id, std::move(answer));
    }
    // A refusal is still an answer; only null, meaning no such procedure, turns into an ERROR.
    std::optional<json::array> answer = name.empty() ? std::nullopt : AnswerFor(name, arguments);
    if (!answer) {
        RecordAnswer(shown, false, NoSuchProcedure);
        return {ErrorFor(Call, *id, NoSuchProcedure)};
    }
    RecordAnswer(name, false);
    // Both arena calls return before the scripts run, so they trigger no script step.
    if (name == ArenaQueue) return EnterArenaQueue(*id, std::move(*answer), AsksForProgress(message));
    if (name == ArenaQueueExit) return LeaveArenaQueue(*id, std::move(*answer));
    // The order matters: the battle script may replace the answer, and the topic scripts and the
    // chat echo then judge the replaced one. Their events go out in the same order, after those a
    // role call queued inside AnswerFor.
    PlayBattleScript(name, arguments, *answer);
    PlayTopicScripts(name, &*answer, _scripted);
    EchoChatMessage(name, arguments, *answer);
    return Answered(*id, std::move(*answer));
}

bool GameSession::IsUnanswered(const std::string& procedure, const json::object& arguments) const {
    const std::optional<std::string>& unanswered = _context.Flags.Unanswered;
    if (!unanswered) return false;
    if (procedure == *unanswered) return true;
    if (procedure != Batch) return false;
    const json::value* commands = arguments.if_contains("commands");
    if (!commands || !commands->is_array()) return false;
    // A batch has a single RESULT, so one command of the unanswered procedure leaves the whole
    // batch without a reply.
    for (const json::value& command : commands->get_array()) {
        const json::value* cmd = command.is_object() ? command.get_object().if_contains("cmd") : nullptr;
        if (cmd && cmd->is_string() && ShortName(cmd->get_string()) == *unanswered) return true;
    }
    return false;
}

void GameSession::RecordAnswer(const std::string& procedure, bool inBatch, std::string_view error) const {
    if (_context.RecordAnswer) _context.RecordAnswer({procedure, inBatch, std::string(error)});
}

void GameSession::PlayBattleScript(const std::string& procedure, const json::object& arguments,
                                   json::array& answer) {
    // A call without a text battle_id belongs to the battle of the identity, so such calls move
    // that battle's script.
    const json::value* named = arguments.if_contains("battle_id");
    const std::string battleId = named && named->is_string() ? std::string(named->get_string())
                                                             : _context.Data->Identity().BattleId;
    const BattleScript* script = _context.Data->Battle(battleId);
    if (!script) return;
    // Each batch becomes one event per subscription. Publish wraps it in the event's argument
    // list, so the client finds the batch as the first positional argument.
    const auto queue = [&](const std::vector<json::array>& batches, std::vector<Outgoing>& into) {
        for (const json::array& batch : batches)
            for (auto& event : Publish(script->Topic(), batch)) into.push_back(std::move(event));
    };
    // Adds the script's fields to the fixture's record, replacing those of the same name. It
    // happens before PlayStep, whose step may still put its own answer in place of the whole
    // record.
    if (procedure == "battle.battle_on_connect" && !IsRefusal(answer) && !answer.empty() && answer[0].is_object())
        for (const auto& [key, value] : script->OnConnect()) answer[0].get_object()[key] = value;
    // A battle seen for the first time gets an entry of 0, which is the start of its script.
    std::size_t& played = _battleSteps[battleId];
    if (procedure == BattleScript::RESTART || procedure == BattleScript::LEAVE) {
        // A refused restart or leave keeps the script's progress.
        if (IsRefusal(answer)) return;
        played = 0;
        // A leave only rewinds the script, while a restart also publishes its events. The switch
        // decides whether they reach the client before or after the call's RESULT.
        if (procedure == BattleScript::RESTART)
            queue(script->Restart(), _context.Flags.RestartAtomFirst ? _scriptedBefore : _scripted);
        return;
    }
    if (const BattleScript::Step* step = PlayStep(*script, played, procedure, _context.Flags, &answer))
        queue(step->Publish, _scripted);
}

void GameSession::PlayTopicScripts(std::string_view trigger, json::array* answer,
                                   std::vector<Outgoing>& into) {
    for (const auto& [topic, script] : _context.Data->Topics()) {
        // Each topic keeps its own progress, so one call may play a step in several topics. An
        // answer replaced by one topic's step is the one the next topic sees. A step counts as
        // played even when the client has no subscription and Publish gives no events.
        const TopicScript::Step* step = PlayStep(script, _topicSteps[topic], trigger, _context.Flags, answer);
        if (!step) continue;
        for (const json::value& payload : step->Publish)
            for (auto& event : Publish(topic, payload)) into.push_back(std::move(event));
    }
}

void GameSession::EchoChatMessage(const std::string& procedure, const json::object& arguments,
                                  const json::array& answer) {
    // A message that was refused, by a switch, the fixture or a script, must not show up in the
    // chat.
    if (procedure != ChatEcho::SEND || IsRefusal(answer)) return;
    if (auto push = _chatEcho.Echo(*_context.Data, arguments, MemberRank))
        for (auto& event : Publish(push->Topic, push->Payload)) _scripted.push_back(std::move(event));
}

std::vector<Outgoing> GameSession::Answered(std::int64_t id, json::array answer) {
    std::vector<Outgoing> out;
    // The swap hands over the events meant to precede the RESULT and leaves the member list empty
    // for the next call.
    out.swap(_scriptedBefore);
    out.push_back(Outgoing::Message(Text({Result, id, json::object{}, std::move(answer)})));
    for (auto& event : _scripted) out.push_back(std::move(event));
    // Moving the events out leaves empty shells in the list; without the clear they would be sent
    // again after the next answer.
    _scripted.clear();
    return out;
}

std::vector<Outgoing> GameSession::EnterArenaQueue(std::int64_t id, json::array answer, bool progressive) {
    // A client that did not ask for progress gets one final RESULT, and a refusal is final as
    // well.
    if (!progressive || IsRefusal(answer)) return {Outgoing::Message(Text({Result, id, json::object{}, std::move(answer)}))};
    // The interim RESULT carries the same request id with progress set, which keeps the call open
    // on the client's side until a RESULT without it arrives.
    std::vector<Outgoing> out{Outgoing::Message(
        Text({Result, id, json::object{{"progress", true}}, json::array{json::object{{"code", 0}, {"battle_id", ""}}}}))};
    // While the queue is held, the fixture's answer is discarded and only the call's id is kept,
    // for LeaveArenaQueue to finish.
    if (_context.Flags.HoldArenaQueue) {
        _arenaQueueCall = id;
        return out;
    }
    out.push_back(Outgoing::Message(Text({Result, id, json::object{}, std::move(answer)})));
    return out;
}

std::vector<Outgoing> GameSession::LeaveArenaQueue(std::int64_t id, json::array answer) {
    // The exit call is answered first, then the waiting queue call under its own id. With queue
    // call 5 held and exit call 6, the client gets [50, 6, ...] and then [50, 5, ...].
    std::vector<Outgoing> out{Outgoing::Message(Text({Result, id, json::object{}, std::move(answer)}))};
    if (_arenaQueueCall) {
        out.push_back(Outgoing::Message(
            Text({Result, *_arenaQueueCall, json::object{}, json::array{json::object{{"code", 0}, {"battle_id", ""}}}})));
        // A call may get only one final RESULT, so a second exit must not find the id again.
        _arenaQueueCall.reset();
    }
    return out;
}

json::array GameSession::BatchAnswer(const json::array& commands, std::vector<AnsweredCall>& answered) {
    json::array responses;
    for (const auto& command : commands) {
        const json::value* cmd = command.is_object() ? command.get_object().if_contains("cmd") : nullptr;
        std::string name = cmd && cmd->is_string() ? ShortName(cmd->get_string()) : std::string();
        // A command's arguments lie beside "cmd" in the same object, so they are copied and "cmd"
        // is taken out to match what a single call would pass.
        json::object arguments = command.is_object() ? command.get_object() : json::object{};
        arguments.erase("cmd");
        if (_context.Record) _context.Record({name, arguments, true});
        std::optional<json::array> answer = name.empty() ? std::nullopt : AnswerFor(name, arguments);
        // Each entry is that call's own positional arguments.
        if (answer) {
            // Events of all the commands gather in the queues and go out around the batch's one
            // RESULT, not between its entries.
            PlayBattleScript(name, arguments, *answer);
            PlayTopicScripts(name, &*answer, _scripted);
            EchoChatMessage(name, arguments, *answer);
            responses.push_back(std::move(*answer));
            answered.push_back({name, true, {}});
        } else {
            // A failed command still takes its place in the list, because the client matches
            // entries to commands by position.
            responses.push_back(json::array{json::object{{"code", 1}, {"error", NoSuchProcedure}}});
            const std::string shown =
                !name.empty() || !cmd || !cmd->is_string() ? name : std::string(cmd->get_string());
            // The record shows the short name, else the full text of "cmd", and "?" when there is
            // no text to show.
            answered.push_back(
                {shown.empty() ? std::string("?") : shown, true, std::string(NoSuchProcedure)});
        }
    }
    // Both lists lose their last entry so that the record matches what is sent: three commands
    // give two entries. The last command has run by then, and its state changes and queued events
    // stay.
    if (_context.Flags.ShortBatch && !responses.empty()) {
        responses.pop_back();
        answered.pop_back();
    }
    return responses;
}

// Works in three stages: calls decided without a fixture, refusals set by switches, then the
// fixture's answer, adjusted to the session's state. The early returns come before the call is
// counted, so a switched refusal does not use up one of the procedure's successive answers.
std::optional<json::array> GameSession::AnswerFor(const std::string& procedure, const json::object& arguments) {
    if (procedure == "profile.set_client_data") {
        const json::value* key = arguments.if_contains("key");
        const json::value* value = arguments.if_contains("value");
        if (!key || !key->is_string() || !value || !value->is_string())
            return json::array{json::object{{"code", 1}, {"error", "key and value are texts"}}};
        _context.ClientData->Set(std::string(key->get_string()), std::string(value->get_string()));
        return json::array{json::object{{"code", 0}}};
    }
    // Only a refusal returns here; an accepted message goes on to the fixture for its answer.
    if (procedure == ChatEcho::SEND)
        if (auto refusal = ChatEcho::Refusal(arguments, _context.Flags.GuildMember)) return refusal;
    if (procedure == GuildInfo && !_context.Flags.GuildMember)
        return json::array{json::object{{"code", 1}, {"error", "not a guild member"}}};
    if (procedure == "battle.battle_on_connect" && _context.Flags.RefuseBattleJoin)
        return PlayerRefusal("battle not found", "battle_not_found");
    if (procedure == "profile.shop.buy_item" && _context.Flags.RefusePurchase)
        return PlayerRefusal("offer not available", "shop_offer_not_available");
    if (procedure == "profile.set_profile_info" && _context.Flags.RefuseProfileInfo)
        return PlayerRefusal("nick is taken", "nick_is_taken");
    if (procedure == TownUpgrade && _context.Flags.RefuseUpgrade)
        return PlayerRefusal("building upgrade not available", "town_upgrade_not_available");
    if (procedure == "profile.items.midas" && _context.Flags.RefuseMidas)
        return PlayerRefusal("exchange not available", "midas_not_available");
    if (procedure == GuildJoin && _context.Flags.RefuseGuildJoin)
        return PlayerRefusal("guild is full", "guild_is_full");
    if (procedure == GuildCreate && _context.Flags.RefuseGuildCreate)
        return PlayerRefusal("guild name exists", "guild_guildname_exists");
    if (GuildRoster::IsRoleCall(procedure) && _context.Flags.RefuseGuildRole)
        return PlayerRefusal("guild role change not allowed", "guild_role_not_allowed");
    if (procedure == "profile.guild.start_boss_battle" && _context.Flags.RefuseGuildBoss)
        return PlayerRefusal("guild boss not available", "guild_boss_not_available");
    const bool townRead = procedure == TownView || procedure == TownUpgradeView;
    // Other procedures step through their answers by their own count, starting at 0. The town's
    // views show the state after the upgrades so far: following two successful upgrades both views
    // give answer 2, however often they were read.
    const std::size_t call = townRead ? _townUpgrades : _answerCalls[procedure]++;
    const json::array* fixture = _context.Data->Answer(procedure, call);
    if (!fixture) return std::nullopt;
    // Upgrade calls that succeed, get refused by the fixture and succeed again leave this at 2,
    // though the upgrade procedure itself has counted 3 calls.
    if (procedure == TownUpgrade && !IsRefusal(*fixture)) ++_townUpgrades;
    // Once left, the session's player is in no guild any more.
    if (procedure == GuildLeave && !IsRefusal(*fixture)) _context.Flags.GuildMember = false;
    // Joined (not merely asked to) or founded: the session's player is in the fixture guild.
    if ((procedure == GuildJoin || procedure == GuildCreate) && !IsRefusal(*fixture) && !IsRequest(*fixture))
        _context.Flags.GuildMember = true;
    // The fixture is const and serves later calls too, so the session's changes go into a copy.
    json::array answer = *fixture;
    if (answer.empty() || !answer[0].is_object()) return answer;
    json::object& first = answer[0].get_object();
    if (procedure == "profile.get_client_data") {
        const json::value* stored = first.if_contains("client_data");
        // The layers go from weak to strong: the fixture's pairs, then the barrack flag, then
        // whatever the client has stored, which wins on an equal key.
        json::object base = stored && stored->is_object() ? stored->get_object() : json::object{};
        if (_context.Flags.BarrackUnlocked) base[BarrackFlag] = "true";
        first["client_data"] = _context.ClientData->Merged(base);
    } else if (procedure == "profile.get_info" && _context.Flags.GuildMember) {
        const json::array* info = _context.Data->Answer(GuildInfo);
        const json::object* guild = info && !info->empty() ? (*info)[0].if_object() : nullptr;
        // The guild's id and level are taken from the guild answer, so that the profile and the
        // guild agree. A key the guild answer lacks leaves the profile's own value.
        for (const char* key : {"guild_id", "guild_level"})
            if (const json::value* value = guild ? guild->if_contains(key) : nullptr) first[key] = *value;
        const std::optional<json::object> roster = RosterGuild();
        // The rank follows the role calls made on this connection. Without a guild answer, or when
        // the roster gives no rank for the player, it is that of a plain member.
        first["guild_rank_id"] = roster ? _roster.PlayerRank(*roster).value_or(MemberRank) : MemberRank;
    } else if (procedure == GuildInfo) {
        _roster.Shape(first);
    } else if (GuildRoster::IsRoleCall(procedure) && !IsRefusal(answer)) {
        // Reached only when the fixture accepts the call; RoleCall may still turn the answer into
        // a refusal if the member is not listed.
        RoleCall(procedure, arguments, answer);
    } else if (procedure == "chat.get_chats" && !_context.Flags.GuildMember) {
        first["chats"] = json::array{};
    } else if (procedure == "profile.is_debug" && _context.Flags.DebugProfile) {
        first["debug"] = true;
    } else if (procedure == "profile.items.get") {
        KeepItemsOfTypes(first, arguments, *_context.Data);
    } else if (procedure == "profile.player_status" && _context.Flags.BattleInProgress) {
        first["battle_id"] = _context.Data->Identity().BattleId;
    } else if (procedure == "battle.battle_on_connect" && _context.Flags.BattleInProgress) {
        // Back in a battle in progress: the player's own side has entered it before.
        if (json::value* sides = first.if_contains("player_data"); sides && sides->is_array())
            for (json::value& side : sides->get_array()) {
                const json::value* user = side.is_object() ? side.get_object().if_contains("user") : nullptr;
                const json::value* uid = user && user->is_object() ? user->get_object().if_contains("uid") : nullptr;
                // The identity holds the user id as text and the side holds a number, so the
                // number is turned into text to compare.
                if (uid && uid->is_int64() && std::to_string(uid->get_int64()) == _context.Data->Identity().UserId)
                    side.get_object()["enter"] = true;
            }
    }
    return answer;
}

std::vector<Outgoing> GameSession::OnSubscribe(const json::array& message) {
    const std::optional<std::int64_t> id = IdAt(message, 1);
    const json::string* topic = TextAt(message, 3);
    if (!id) return Abort(ProtocolViolation, "SUBSCRIBE carries a request id");
    const std::string name = topic ? ShortName(*topic) : std::string();
    // A missing topic, and one outside the prefix, both end here as an invalid URI.
    if (name.empty()) return {ErrorFor(SubscribeCode, *id, "wamp.error.invalid_uri")};
    const std::int64_t subscription = _nextId++;
    // Stored before the script runs, because Publish finds its receivers in this map. Subscribing
    // twice to one topic makes two entries, and each event is then sent once for each.
    _subscriptions[subscription] = name;
    if (_context.RecordTopic) _context.RecordTopic("subscribe " + name);
    // The confirmation goes first: the events after it carry the subscription id, which the client
    // learns only from this message.
    std::vector<Outgoing> out{Outgoing::Message(Text({Subscribed, *id, subscription}))};
    // The topic's script may answer a subscription with events of its own.
    if (const auto script = _context.Data->Topics().find(name); script != _context.Data->Topics().end())
        if (const TopicScript::Step* step =
                PlayStep(script->second, _topicSteps[name], TopicScript::SUBSCRIBE, _context.Flags, nullptr))
            for (const json::value& payload : step->Publish)
                for (auto& event : Publish(name, payload)) out.push_back(std::move(event));
    return out;
}

std::vector<Outgoing> GameSession::OnUnsubscribe(const json::array& message) {
    const std::optional<std::int64_t> id = IdAt(message, 1);
    const std::optional<std::int64_t> subscription = IdAt(message, 2);
    if (!id) return Abort(ProtocolViolation, "UNSUBSCRIBE carries a request id");
    // A missing or malformed subscription id is treated like an unknown one.
    auto held = subscription ? _subscriptions.find(*subscription) : _subscriptions.end();
    if (held == _subscriptions.end()) return {ErrorFor(UnsubscribeCode, *id, "wamp.error.no_such_subscription")};
    // Copied because the erase below destroys the entry, and the name is still needed for the
    // record.
    const std::string name = held->second;
    // Refuses just the first attempt on the connection. The subscription stays and keeps receiving
    // events, and the next attempt goes through.
    if (_context.Flags.RefuseBattleUnsubscribe && !_refusedBattleUnsubscribe && name.starts_with("battle.")) {
        _refusedBattleUnsubscribe = true;
        return {ErrorFor(UnsubscribeCode, *id, "wamp.error.not_authorized")};
    }
    _subscriptions.erase(held);
    if (_context.RecordTopic) _context.RecordTopic("unsubscribe " + name);
    return {Outgoing::Message(Text({Unsubscribed, *id}))};
}

std::vector<Outgoing> GameSession::OnPublish(const json::array& message) {
    const std::optional<std::int64_t> id = IdAt(message, 1);
    if (!id) return Abort(ProtocolViolation, "PUBLISH carries a request id");
    // Only an acknowledge option of true asks for a reply. The publication itself is not passed on
    // to subscriptions, so without that option nothing is sent.
    const bool acknowledge = message.size() > 2 && message[2].is_object() &&
                             message[2].get_object().if_contains("acknowledge") &&
                             message[2].get_object().at("acknowledge") == true;
    if (!acknowledge) return {};
    return {Outgoing::Message(Text({Published, *id, _nextId++}))};
}

std::vector<Outgoing> GameSession::OnGoodbye() {
    _state = State::Closed;
    // The GOODBYE reply comes before the close so that the client still receives it; 1000 is the
    // WebSocket code for a normal closure.
    return {Outgoing::Message(Text({Goodbye, json::object{}, "wamp.close.goodbye_and_out"})),
            Outgoing::CloseWith(1000, "")};
}

std::vector<Outgoing> GameSession::Abort(std::string_view reason, std::string_view message) {
    // Closing the state makes an abort final from whatever stage it came; Receive and Publish then
    // give nothing more. The reason goes out twice, in the ABORT message and in the close.
    _state = State::Closed;
    return {Outgoing::Message(Text({AbortCode, json::object{{"message", message}}, reason})),
            Outgoing::CloseWith(1000, std::string(reason))};
}

std::vector<Outgoing> GameSession::Publish(std::string_view topic, const json::value& payload) {
    std::vector<Outgoing> out;
    // Before WELCOME and after a close no event may go out, so callers need not check the state
    // themselves.
    if (_state != State::Established) return out;
    for (const auto& [subscription, name] : _subscriptions) {
        // Each matching subscription gets its own EVENT with a fresh publication id. If 2 and 5
        // hold the topic and the counter is at 6, they give [36, 2, 6, {}, [payload]] and [36, 5,
        // 7, {}, [payload]].
        if (name == topic)
            out.push_back(Outgoing::Message(
                Text({Event, subscription, _nextId++, json::object{}, json::array{payload}})));
    }
    return out;
}

std::optional<json::object> GameSession::RosterGuild() const {
    const auto answered = _answerCalls.find(GuildInfo);
    // Picks the guild answer the client was last given without counting a new call: after three
    // calls that is index 2, and before the first it is index 0.
    const std::size_t last =
        answered == _answerCalls.end() || answered->second == 0 ? 0 : answered->second - 1;
    const json::array* info = _context.Data->Answer(GuildInfo, last);
    if (!info || info->empty() || !info->front().is_object()) return std::nullopt;
    json::object guild = info->front().get_object();
    // Applies the roster's changes to the copy, so the fixture keeps the guild as it was.
    _roster.Shape(guild);
    return guild;
}

void GameSession::RoleCall(const std::string& procedure, const json::object& arguments, json::array& answer) {
    const json::value* uid = arguments.if_contains("member_uid");
    std::optional<json::object> guild = RosterGuild();
    bool listed = false;
    // The member must be in the guild as the roster now shapes it, not as the fixture first listed
    // it. A missing or non-numeric uid, no guild answer, or a player outside the guild leaves
    // listed false.
    if (uid && uid->is_int64() && guild && _context.Flags.GuildMember) {
        const json::value* list = guild->if_contains("guild_members_list");
        if (list && list->is_array())
            for (const json::value& entry : list->get_array())
                listed = listed || (entry.is_object() && entry.get_object().if_contains("uid") &&
                                    *entry.get_object().if_contains("uid") == *uid);
    }
    if (!listed) {
        answer = PlayerRefusal("no such guild member", "guild_member_not_found");
        return;
    }
    // A true listed also proves that uid is there and holds an integer, so it can be read without
    // another check.
    _roster.Apply(procedure, uid->get_int64());
    // The guild read above predates the change, so it is built again for the event to show the new
    // roles.
    guild = RosterGuild();
    const json::object change{{"type", "guild_change"}, {"guild", *guild}};
    // Queued instead of returned, so that the event follows the call's RESULT, or the whole
    // batch's when the call came in one.
    for (auto& event : Publish("player." + _context.Data->Identity().UserId, change))
        _scripted.push_back(std::move(event));
}

std::string GameSession::ShortName(std::string_view name) const {
    const std::string& prefix = _context.Data->Identity().FullPrefix;
    // The prefix must be followed by a dot and at least one more character. With the prefix
    // "game", "game.chat.send" gives "chat.send", while "game.", "gamex.chat" and "chat.send" give
    // an empty name.
    if (name.size() <= prefix.size() + 1 || name.substr(0, prefix.size()) != prefix || name[prefix.size()] != '.')
        return {};
    return std::string(name.substr(prefix.size() + 1));
}

}  // namespace devserver
