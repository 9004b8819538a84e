/*
 * Turns each row of the procedure table into the function that packs its C++ parameters into a
 * ServerCall. Overload resolution picks the ToArgument matching each parameter's type, and nothing
 * is sent here.
 */
#include "net/api/ServerCalls.h"

namespace {

// std::nullopt becomes a null argument, whereas an empty string stays a string, so the key is
// still passed either way.
CallArgument ToArgument(std::optional<std::string> text) {
    if (!text) return nullptr;
    return std::move(*text);
}
CallArgument ToArgument(int value) {
    return value;
}
CallArgument ToArgument(bool value) {
    return value;
}
CallArgument ToArgument(std::vector<std::string> texts) {
    return texts;
}

}  // namespace

#define KESTROM_CALL_ENTRY(ctx, argument) KESTROM_CALL_ENTRY_I argument
// The trailing comma separates entries: (Text, nick, "nick") gives {"nick",
// ToArgument(std::move(nick))}, and a braced list accepts the last one.
#define KESTROM_CALL_ENTRY_I(Type, name, key) {key, ToArgument(std::move(name))},
#define KESTROM_DEFINE_CALL(Operation, Procedure, Record, ...)                                             \
    ServerCall ServerCalls::Operation(KESTROM_FOR_EACH_LIST(KESTROM_ARGUMENT_PARAMETER, _, __VA_ARGS__)) { \
        return ServerCall{Procedure, CallArguments{KESTROM_FOR_EACH(KESTROM_CALL_ENTRY, _, __VA_ARGS__)}}; \
    }
KESTROM_SERVER_REQUESTS(KESTROM_DEFINE_CALL)
KESTROM_DIRECT_PROCEDURES(KESTROM_DEFINE_CALL)
