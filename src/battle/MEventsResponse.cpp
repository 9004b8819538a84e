/*
 * Turns a battle event's JSON into a tree of atoms. Parse checks that the event is a list,
 * ParseAtoms walks it, and ParseAtom reads the kind, builds the matching atom and calls ParseAtoms
 * again for the children under "sub". The helpers report a bad atom by throwing AtomError, which
 * ParseAtom catches and turns into a warning and null. One bad atom therefore costs itself and its
 * children, never its siblings; only an event that is not JSON or not a list makes Parse throw
 * ParseException.
 */
#include "battle/MEventsResponse.h"

#include "battle/IndentedJson.h"
#include "battle/atoms/BattleCreaturesCharacterAtom.h"
#include "battle/atoms/BattleEndAtom.h"
#include "battle/atoms/BattleOnConnectAtom.h"
#include "battle/atoms/BattleRestartAtom.h"
#include "battle/atoms/BattleStartAtom.h"
#include "battle/atoms/ChangeSpellBookStateAtom.h"
#include "battle/atoms/Controls.h"
#include "battle/atoms/CreatureDeadAtom.h"
#include "battle/atoms/CreatureDeadLateAtom.h"
#include "battle/atoms/CreatureReplaceAtom.h"
#include "battle/atoms/DamageTargetAtom.h"
#include "battle/atoms/DispelAtom.h"
#include "battle/atoms/EffectEndAtom.h"
#include "battle/atoms/EffectModifyAtom.h"
#include "battle/atoms/HealTargetAtom.h"
#include "battle/atoms/ManaChangeAtom.h"
#include "battle/atoms/MissAtom.h"
#include "battle/atoms/MultiplayerTurnTimeAtom.h"
#include "battle/atoms/PlayerTurnEndAtom.h"
#include "battle/atoms/PostTurnAtom.h"
#include "battle/atoms/PreTurnAtom.h"
#include "battle/atoms/ResurrectionAtom.h"
#include "battle/atoms/RewardAtom.h"
#include "battle/atoms/ScrollAtom.h"
#include "battle/atoms/SkillAtom.h"
#include "battle/atoms/SplashAtom.h"
#include "engine/core/Debug.h"
#include "net/api/ParseException.h"
#include "net/api/RecordJsonConversion.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>

#include <array>
#include <initializer_list>
#include <stdexcept>
#include <string>

namespace json = boost::json;
using Atoms::AtomTriggerType;
using Atoms::AtomType;

namespace {

// Why one atom does not convert; ends up after "error:" in the warning.
struct AtomError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Accepts a kind as a member name, as a string of digits or as an integer, so "7" and 7 mean the
// same kind. Names are tried first. Every branch sets the number or throws, and the shared range
// check comes last.
AtomType ReadKind(const json::object& data) {
    const json::value* kind = data.if_contains("atom");
    if (kind == nullptr || kind->is_null()) throw AtomError("the atom has no \"atom\" kind");
    std::int64_t number = -1;
    if (kind->is_string()) {
        const std::string_view name(kind->get_string().data(), kind->get_string().size());
        if (auto type = Atoms::AtomTypeFromName(name)) return *type;
        // The decimal number of a member stands for it as well.
        const bool digits = !name.empty() && name.size() <= 9 &&
                            name.find_first_not_of("0123456789") == std::string_view::npos;
        if (!digits) throw AtomError("\"" + std::string(name) + "\" is not an atom kind");
        // At most nine digits get here, so the largest value is 999999999 and the conversion
        // cannot overflow. A sign is not a digit, so "-1" has already been refused as an unknown
        // name.
        number = std::stoll(std::string(name));
    } else if (kind->is_int64()) {
        number = kind->get_int64();
    } else if (kind->is_uint64()) {
        // Boost.JSON's parser uses uint64 only for numbers too large for int64. Such a number
        // becomes 1000 here and is then refused by the range check.
        number = kind->get_uint64() > 1000 ? 1000 : static_cast<std::int64_t>(kind->get_uint64());
    } else {
        // Booleans, lists and objects end here, and so does 3.0, which Boost.JSON holds as a
        // double.
        throw AtomError("the atom kind " + json::serialize(*kind) + " is neither a name nor a number");
    }
    // The cast below needs this check, since it would turn any number into an AtomType.
    if (number < 0 || number >= Atoms::AtomTypeCount)
        throw AtomError("the atom kind " + json::serialize(*kind) + " is outside 0 to 29");
    return static_cast<AtomType>(number);
}

// An absent or null "action" is Instant.
AtomTriggerType ReadTrigger(const json::object& data) {
    const json::value* action = data.if_contains("action");
    if (action == nullptr || action->is_null()) return AtomTriggerType::Instant;
    if (action->is_string()) {
        const std::string_view name(action->get_string().data(), action->get_string().size());
        if (auto trigger = Atoms::AtomTriggerTypeFromName(name)) return *trigger;
    }
    // Reached by an unknown name as well as by a value that is not a string. Unlike the kind, a
    // trigger cannot be given as a number.
    throw AtomError("the action " + json::serialize(*action) + " is not a trigger kind");
}

// The kinds that carry a whole record under one key need it present and not null.
void Require(const json::object& data, std::initializer_list<std::string_view> keys) {
    for (auto key : keys) {
        const json::value* member = data.if_contains(key);
        if (member == nullptr) throw AtomError("the member \"" + std::string(key) + "\" is missing");
        // "desc" must be present but may be null; the other required keys may not. The first key
        // that fails decides the message.
        if (member->is_null() && key != "desc")
            throw AtomError("the member \"" + std::string(key) + "\" is null");
    }
}

// Creates an atom of type A and fills it from the JSON object. The atom is returned only when all
// its reading succeeded, so callers never see a half-filled one.
template <class A>
std::shared_ptr<Atoms::Base> Make(const json::object& data, bool readsAction) {
    auto atom = std::make_shared<A>();
    // Decided at compile time: a type without a record description has no fields to read and stays
    // as constructed.
    if constexpr (RecordJson::Detail::Record<A>) {
        try {
            RecordJson::Detail::ReadFields<A>(data, *atom);
        } catch (const RecordJson::Detail::ConversionError& error) {
            // Rethrown as AtomError with the record's name, so that the warning tells which record
            // failed to convert.
            throw AtomError(RecordJson::Detail::DescribeFailure(A::RecordName, error));
        }
    }
    // Read after the fields, so a field error is reported first. For kinds that pass false, an
    // "action" in the JSON is ignored and even an unknown one cannot fail the atom.
    if (readsAction) atom->TriggerType = ReadTrigger(data);
    return atom;
}

// Maps each kind to its class and decides whether "action" is read. A new kind needs a case here,
// or its atoms end at the throw below the switch and are dropped with a warning. The switch has no
// default, so compilers can warn about a kind left out.
std::shared_ptr<Atoms::Base> Build(AtomType kind, const json::object& data) {
    using namespace Atoms;
    // clang-format off
    switch (kind) {
        // Pure markers: nothing read, always Instant.
        case AtomType::BattleStart: return Make<BattleStartAtom>(data, false);
        case AtomType::BattleRestart: return Make<BattleRestartAtom>(data, false);
        case AtomType::PreTurn: return Make<PreTurnAtom>(data, false);
        case AtomType::PostTurn: return Make<PostTurnAtom>(data, false);
        case AtomType::CreatureDeadLater: return Make<CreatureDeadLateAtom>(data, false);
        case AtomType::CreatureReplace:
            // Checked before Make, so a missing record is reported by its key.
            Require(data, {"creature"});
            return Make<CreatureReplaceAtom>(data, false);
        case AtomType::BattleOnConnect:
            Require(data, {"data"});
            return Make<BattleOnConnectAtom>(data, false);
        case AtomType::BattleReward:
            Require(data, {"uid", "reward", "desc"});
            return Make<RewardAtom>(data, false);
        // Every other kind reads its fields by their JSON names, and "action".
        case AtomType::Splash: return Make<SplashAtom>(data, true);
        case AtomType::Skill: return Make<SkillAtom>(data, true);
        case AtomType::Scroll: return Make<ScrollAtom>(data, true);
        case AtomType::Damage: return Make<DamageAtom>(data, true);
        case AtomType::Heal: return Make<HealAtom>(data, true);
        case AtomType::DamageTarget: return Make<DamageTargetAtom>(data, true);
        case AtomType::HealTarget: return Make<HealTargetAtom>(data, true);
        case AtomType::BattleEnd: return Make<BattleEndAtom>(data, true);
        case AtomType::Turn: return Make<TurnAtom>(data, true);
        case AtomType::PlayerTurnEnd: return Make<PlayerTurnEndAtom>(data, true);
        case AtomType::ManaChange: return Make<ManaChangeAtom>(data, true);
        case AtomType::EffectAdd: return Make<EffectAddAtom>(data, true);
        case AtomType::EffectEnd: return Make<EffectEndAtom>(data, true);
        case AtomType::EffectModify: return Make<EffectModifyAtom>(data, true);
        case AtomType::Dispel: return Make<DispelAtom>(data, true);
        case AtomType::CreatureDead: return Make<CreatureDeadAtom>(data, true);
        case AtomType::Resurrection: return Make<ResurrectionAtom>(data, true);
        case AtomType::Miss: return Make<MissAtom>(data, true);
        case AtomType::ChangeSpellBookState: return Make<ChangeSpellBookStateAtom>(data, true);
        case AtomType::MultiplayerTurnTime: return Make<MultiplayerTurnTimeAtom>(data, true);
        case AtomType::BattleControl: return Make<Controls>(data, true);
        case AtomType::BattleCreatureCharacter: return Make<BattleCreaturesCharacterAtom>(data, true);
    }
    // clang-format on
    throw AtomError("no atom class for this kind");
}

}  // namespace

// An empty list is a valid event and gives an empty batch. Atoms that fail only shorten the batch,
// so a normal return does not mean that every atom was converted.
MEventsResponse MEventsResponse::Parse(const json::value& data) {
    if (!data.is_array()) {
        const std::string message = "A battle event is not a list of atoms: " + json::serialize(data);
        throw ParseException(message, std::make_exception_ptr(std::invalid_argument(message)));
    }
    MEventsResponse events;
    events.AnimationAtoms = ParseAtoms(data.get_array());
    return events;
}

MEventsResponse MEventsResponse::Parse(std::string_view text) {
    boost::system::error_code error;
    // The overload with an error code reports bad text without throwing, which lets the failure
    // leave as ParseException. Empty text counts as bad, and so does nesting beyond the parser's
    // default depth of 32.
    const json::value data = json::parse(text, error);
    if (error) throw ParseException("A battle event is not JSON: " + error.message());
    return Parse(data);
}

// Null results are skipped, so the list holds no null atoms and may be shorter than the input.
MEventsResponse::AtomList MEventsResponse::ParseAtoms(const json::array& atomsList) {
    AtomList atoms;
    atoms.reserve(atomsList.size());
    for (const auto& element : atomsList)
        if (auto atom = ParseAtom(element)) atoms.push_back(std::move(atom));
    return atoms;
}

// Nothing derived from std::exception leaves this function, whichever helper threw it. That keeps
// a failure inside the atom where it arose: a parent with one good and one bad child is returned
// with the good child and one warning.
std::shared_ptr<Atoms::Base> MEventsResponse::ParseAtom(const json::value& atomData) {
    try {
        if (!atomData.is_object()) throw AtomError("an atom is an object, not " + json::serialize(atomData));
        const auto& data = atomData.get_object();
        // The atom itself comes before its children, so if it fails, nothing under "sub" is parsed
        // and one warning covers the whole branch.
        auto atom = Build(ReadKind(data), data);
        // Without "sub" the atom keeps its children as constructed. A null "sub" is present but
        // not a list, so it drops the atom although its own fields were read.
        if (const json::value* sub = data.if_contains("sub")) {
            if (!sub->is_array()) throw AtomError("\"sub\" is not a list of atoms");
            atom->ChildAtoms = ParseAtoms(sub->get_array());
        }
        return atom;
    } catch (const std::exception& failure) {
        // Writes the whole atom, children included, followed by the reason.
        engine::Debug::LogWarning("Can not parse atom: " + IndentedJson::Write(atomData) +
                                  " - error: " + failure.what());
        return nullptr;
    }
}
