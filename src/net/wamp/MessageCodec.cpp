/*
 * Turns WAMP messages into JSON texts and received texts back into checked messages. Outgoing
 * messages are arrays led by a message code; a CALL is put together from text pieces, while the
 * others are built as JSON values and serialized. Incoming text goes through Decode, which parses
 * it, checks the code and then the layout, so that later readers can index the elements that were
 * checked. NamedRequestId is a cheaper look at the head of a text that finds the answered request
 * without parsing the rest. The functions share no state.
 */
#include "net/wamp/MessageCodec.h"

#include <limits>

namespace Wamp {

namespace json = boost::json;

namespace {

json::value Code(MessageType type) {
    return static_cast<std::int64_t>(type);
}

// A missing text becomes null instead of being left out, so the elements after it keep their
// positions.
json::value TextOrNull(const std::optional<std::string>& text) {
    return text ? json::value(*text) : json::value(nullptr);
}

// Keys are written in the order they are inserted. Keep them the same as the literal options in
// CallBody, or the masked text will show other options than the CALL that is sent.
json::object CallOptions(bool receiveProgress) {
    json::object options;
    if (receiveProgress) options["receive_progress"] = true;
    options["disclose_me"] = true;
    return options;
}

// Appends what the serializer writes: no string of its own for each part.
void AppendWritten(json::serializer& writer, std::string& out) {
    // The serializer fills this buffer again on each read, so every piece must be appended before
    // the next one. A text of 600 characters takes at least three rounds.
    char chunk[256];
    while (!writer.done()) out.append(writer.read(chunk));
}

// Appends `value` written, or `absent` when there is none.
template <class Json>
void AppendWrittenOr(json::serializer& writer, std::string& out, const Json* value, std::string_view absent) {
    if (!value) {
        out += absent;
        return;
    }
    // The serializer keeps the pointer and does not copy the value, which must stay alive and
    // unchanged until the writing is done.
    writer.reset(value);
    AppendWritten(writer, out);
}

bool IsInt64(const json::value& value) {
    return value.is_int64();
}

// Accepts the whole 32-bit range, negative ids and zero included, so that narrowing the id later
// cannot change it; 2147483648 is refused.
bool IsRequestId(const json::value& value) {
    return value.is_int64() && value.as_int64() >= std::numeric_limits<std::int32_t>::min() &&
           value.as_int64() <= std::numeric_limits<std::int32_t>::max();
}

bool IsArrayOrNull(const json::value& value) {
    return value.is_array() || value.is_null();
}
bool IsObjectOrNull(const json::value& value) {
    return value.is_object() || value.is_null();
}

// Names what is wrong with a known message, or gives null when the client can read it.
const char* CheckLayout(MessageType type, const json::array& m) {
    // Has to stand first in each condition: the short circuit keeps m[index] from being read in a
    // message that is too short.
    const auto has = [&](std::size_t index) { return m.size() > index; };
    switch (type) {
        case MessageType::Welcome:
            if (!has(2) || !IsInt64(m[1]) || !m[2].is_object())
                return "WELCOME needs a session id and details";
            return nullptr;
        case MessageType::Abort:
            if (!has(1) || !m[1].is_object()) return "ABORT needs details";
            return nullptr;
        case MessageType::Challenge:
            if (!has(1) || !m[1].is_string()) return "CHALLENGE needs an authentication method";
            return nullptr;
        case MessageType::Goodbye:
            if (!has(2) || !m[2].is_string()) return "GOODBYE needs details and a reason";
            return nullptr;
        // The request id is the third element here, because the type of the failed request comes
        // before it. The length test for index 4 also covers the later read of m[1].
        case MessageType::Error:
            if (!has(4) || !IsRequestId(m[2]) || !m[4].is_string())
                return "ERROR needs a 32-bit request id and an error URI";
            if (!IsInt64(m[1])) return "ERROR needs an integer request type";
            return nullptr;
        case MessageType::Published:
        case MessageType::Unsubscribed:
            if (!has(1) || !IsRequestId(m[1])) return "the reply needs a 32-bit request id";
            return nullptr;
        case MessageType::Subscribed:
            if (!has(2) || !IsRequestId(m[1]) || !IsInt64(m[2]))
                return "SUBSCRIBED needs a 32-bit request id and a subscription id";
            return nullptr;
        case MessageType::Event:
            if (!has(1) || !IsInt64(m[1])) return "EVENT needs a subscription id";
            // Trailing arguments are optional: a message that ends earlier passes, and so does one
            // with null in their place.
            if (has(4) && !IsArrayOrNull(m[4])) return "EVENT arguments must be a list";
            return nullptr;
        case MessageType::Result:
            if (!has(2) || !IsRequestId(m[1]) || !m[2].is_object())
                return "RESULT needs a 32-bit request id and details";
            if (has(3) && !IsArrayOrNull(m[3])) return "RESULT arguments must be a list";
            if (has(4) && !IsObjectOrNull(m[4])) return "RESULT keyword arguments must be an object";
            return nullptr;
        // Codes without a case pass unchecked, so whoever handles such a message must test its
        // length and element kinds before reading it.
        default:
            return nullptr;
    }
}

// Reads one integer element of the array's head and the comma after it (or the array's
// end, for its last element); false when the text holds anything else there.
bool ReadHeadInteger(std::string_view text, std::size_t& at, std::int64_t& value, bool mayEnd = false) {
    const auto skipSpace = [&] {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r'))
            ++at;
    };
    skipSpace();
    bool negative = false;
    if (at < text.size() && text[at] == '-') {
        negative = true;
        ++at;
    }
    const std::size_t first = at;
    std::int64_t magnitude = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        // Eighteen digits give at most 999999999999999999, which fits in 64 bits, so the sum below
        // cannot overflow. Leading zeros count as digits too.
        if (at - first >= 18) return false;  // beyond any id
        magnitude = magnitude * 10 + (text[at] - '0');
        ++at;
    }
    // No digit was read, as with a string, an object or a lone minus sign.
    if (at == first) return false;
    skipSpace();
    // A fraction or an exponent fails here: 1.5 stops at the point, which is neither a comma nor
    // an accepted end.
    if (at >= text.size() || (text[at] != ',' && !(mayEnd && text[at] == ']'))) return false;
    ++at;
    value = negative ? -magnitude : magnitude;
    return true;
}

}  // namespace

// Looks at the first two or three elements only, so a result does not mean that the text is valid
// JSON; Decode still has to judge it. A RESULT starting with its code and then 7 gives 7 however
// long its arguments are.
std::optional<std::int32_t> MessageCodec::NamedRequestId(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r')) ++at;
    if (at >= text.size() || text[at] != '[') return std::nullopt;
    ++at;
    std::int64_t code = 0;
    if (!ReadHeadInteger(text, at, code)) return std::nullopt;
    // Tested before the cast, with the same limits as in Decode, so a number outside them is never
    // taken for a message type.
    if (code < 0 || code > 255) return std::nullopt;
    std::int64_t id = 0;
    switch (static_cast<MessageType>(code)) {
        case MessageType::Error: {
            // Read only to move past it: in an ERROR the request id follows the request type.
            std::int64_t requestType = 0;
            if (!ReadHeadInteger(text, at, requestType) || !ReadHeadInteger(text, at, id, true))
                return std::nullopt;
            break;
        }
        case MessageType::Result:
        case MessageType::Subscribed:
        case MessageType::Unsubscribed:
        case MessageType::Published:
            if (!ReadHeadInteger(text, at, id, true)) return std::nullopt;
            break;
        default:
            return std::nullopt;
    }
    // Stricter than IsRequestId: zero and negative ids also give none.
    if (id <= 0 || id > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return static_cast<std::int32_t>(id);
}

// Offers ticket authentication but does not carry the ticket, which goes out later in
// Authenticate.
std::string MessageCodec::Hello(const std::string& realm, const std::optional<std::string>& authId) {
    json::object caller;
    caller["features"] = json::object{{"progressive_call_results", true}, {"call_timeout", true}};
    json::object roles;
    roles["publisher"] = json::object{};
    roles["subscriber"] = json::object{};
    roles["caller"] = std::move(caller);
    json::object details;
    details["roles"] = std::move(roles);
    details["authmethods"] = json::array{"ticket"};
    details["authid"] = TextOrNull(authId);
    return json::serialize(json::array{Code(MessageType::Hello), json::value(realm), std::move(details)});
}

std::string MessageCodec::Authenticate(const std::optional<std::string>& ticket) {
    return json::serialize(json::array{Code(MessageType::Authenticate), TextOrNull(ticket), json::object{}});
}

std::string MessageCodec::Goodbye(const json::value& details, const json::value& reason) {
    return json::serialize(json::array{Code(MessageType::Goodbye), details, reason});
}

std::string MessageCodec::Call(std::int32_t requestId, const std::string& procedure,
                               const json::array* argList, const json::object* argDict,
                               bool receiveProgress) {
    return Call(requestId, CallBody(procedure, argList, argDict, receiveProgress));
}

// Gives everything after the request id, closing bracket included, so it is not JSON by itself.
// For procedure "a.b" without arguments or progress it is {"disclose_me":true},"a.b",[],{}] and
// the other Call puts the bracket, code and id in front. As it holds no id, one body can serve
// several requests.
std::string MessageCodec::CallBody(const std::string& procedure, const json::array* argList,
                                   const json::object* argDict, bool receiveProgress) {
    // Written piece by piece, as serializing the whole array would: the arguments are not
    // copied into a temporary array first.
    const std::string_view options =
        receiveProgress ? R"({"receive_progress":true,"disclose_me":true},)" : R"({"disclose_me":true},)";
    std::string body;
    body.reserve(options.size() + procedure.size() + 64);
    body += options;
    json::serializer writer;
    // Written through the serializer so that the name gets its quotes and escapes.
    writer.reset(json::string_view(procedure));
    AppendWritten(writer, body);
    body += ',';
    // Missing positional arguments still take their place as an empty list; otherwise the keyword
    // arguments would move into it.
    AppendWrittenOr(writer, body, argList, "[]");
    body += ',';
    AppendWrittenOr(writer, body, argDict, "{}");
    body += ']';
    return body;
}

// The body must come from CallBody, since nothing here adds the closing bracket. The 3 reserved
// characters are the opening bracket and two commas.
std::string MessageCodec::Call(std::int32_t requestId, std::string_view body) {
    const std::string code = std::to_string(static_cast<std::int64_t>(MessageType::Call));
    const std::string id = std::to_string(requestId);
    std::string text;
    text.reserve(code.size() + id.size() + body.size() + 3);
    text += '[';
    text += code;
    text += ',';
    text += id;
    text += ',';
    text += body;
    return text;
}

// Takes no arguments, so none can reach its text; both places show "***" even when the call has
// none.
std::string MessageCodec::MaskedCall(std::int32_t requestId, const std::string& procedure,
                                     bool receiveProgress) {
    return json::serialize(json::array{Code(MessageType::Call), requestId, CallOptions(receiveProgress),
                                       json::value(procedure), "***", "***"});
}

std::string MessageCodec::Subscribe(std::int32_t requestId, const std::string& topic) {
    return json::serialize(
        json::array{Code(MessageType::Subscribe), requestId, json::object{}, json::value(topic)});
}

// Needs the id the server gave in SUBSCRIBED, not the topic or the id of the subscribe request.
std::string MessageCodec::Unsubscribe(std::int32_t requestId, std::int64_t subscriptionId) {
    return json::serialize(json::array{Code(MessageType::Unsubscribe), requestId, subscriptionId});
}

// The acknowledge option asks the server to answer a successful publish with PUBLISHED; without
// it, success would bring no reply for this request id.
std::string MessageCodec::Publish(std::int32_t requestId, const std::string& topic,
                                  const json::value& payload) {
    return json::serialize(json::array{Code(MessageType::Publish), requestId,
                                       json::object{{"acknowledge", true}}, json::value(topic), payload});
}

// Returns none and fills `problem` on failure; on success `problem` is left as it was.
std::optional<MessageResponse> MessageCodec::Decode(std::string_view text, std::string& problem) {
    boost::system::error_code ec;
    json::parse_options options;
    // Deeper nesting ends as a parse error, reported like any text that is not JSON.
    options.max_depth = MAX_DEPTH;
    json::value parsed = json::parse(text, ec, {}, options);
    if (ec) {
        problem = "not JSON (" + ec.message() + ")";
        return std::nullopt;
    }
    if (!parsed.is_array() || parsed.as_array().empty()) {
        problem = "not a JSON array with a message code";
        return std::nullopt;
    }
    auto& array = parsed.as_array();
    const auto& code = array.front();
    // Only a number written as an integer passes: 50.0 is parsed as a double and refused.
    if (!code.is_int64() || code.as_int64() < 0 || code.as_int64() > 255) {
        problem = "the message code is not an integer from 0 to 255";
        return std::nullopt;
    }
    const auto type = static_cast<MessageType>(code.as_int64());
    if (const char* wrong = CheckLayout(type, array)) {
        problem = wrong;
        return std::nullopt;
    }
    // The code stays at index 0, so readers use the same indexes as CheckLayout. `code` refers
    // into the moved array and must not be used after this.
    return MessageResponse{type, std::move(array)};
}

}  // namespace Wamp
