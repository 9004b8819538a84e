#pragma once

#include "net/api/MacroLoop.h"

#include <string_view>
#include <tuple>

// How a record states its fields. A record lists every field once, with its type, its
// member name and its JSON name, inside its own body:
//
//     struct SubclassReward {
//         KESTROM_RECORD(SubclassReward,
//             (int, Count, "count"),
//             (std::string, Id, "id"))
//     };
//
//     struct SubclassMissionQuest : SubclassBaseQuest {
//         KESTROM_DERIVED_RECORD(SubclassMissionQuest, SubclassBaseQuest,
//             (std::vector<SubclassDialogs>, Dialogs, "dialogs"))
//     };
//
// The macro declares the members in that order (each value-initialised), a defaulted
// equality, the record's name and `RecordFields()`, a tuple of (JSON name, member pointer)
// pairs from which reading and writing JSON both derive (RecordJson.h). Types whose
// spelling holds a comma go through an alias (StringMap<T> in RecordTypes.h).
// A derived record lists only its own fields; its base's come first on the wire.

template <class Record, class Member>
struct RecordField {
    std::string_view JsonName;
    Member Record::*Pointer;
};

#define KESTROM_RECORD(Self, ...) KESTROM_RECORD_BODY(Self, void, __VA_ARGS__)
#define KESTROM_DERIVED_RECORD(Self, Base, ...) KESTROM_RECORD_BODY(Self, Base, __VA_ARGS__)

#define KESTROM_RECORD_BODY(Self, Base, ...)                                          \
    KESTROM_FOR_EACH(KESTROM_RECORD_MEMBER, Self, __VA_ARGS__)                        \
    using RecordBase = Base;                                                          \
    static constexpr std::string_view RecordName = #Self;                             \
    static constexpr auto RecordFields() {                                            \
        return std::tuple{KESTROM_FOR_EACH(KESTROM_RECORD_ENTRY, Self, __VA_ARGS__)}; \
    }                                                                                 \
    bool operator==(const Self&) const = default;

#define KESTROM_RECORD_MEMBER(Self, entry) KESTROM_RECORD_MEMBER_I entry
#define KESTROM_RECORD_MEMBER_I(Type, Name, Json) Type Name{};
#define KESTROM_RECORD_ENTRY(Self, entry) KESTROM_RECORD_ENTRY_I(Self, KESTROM_RECORD_UNPACK entry)
#define KESTROM_RECORD_UNPACK(...) __VA_ARGS__
#define KESTROM_RECORD_ENTRY_I(Self, ...) KESTROM_RECORD_ENTRY_II(Self, __VA_ARGS__)
#define KESTROM_RECORD_ENTRY_II(Self, Type, Name, Json) RecordField<Self, Type>{Json, &Self::Name},
