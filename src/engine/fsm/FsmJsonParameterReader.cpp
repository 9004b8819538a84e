/*
 * Fills an action's fields from a JSON object while the action presents them one by one. The type
 * of each field, not the shape of the JSON, selects how its value is read, and each key that is
 * used is remembered so that Finish can find the leftovers.
 */
#include "engine/fsm/FsmJsonParameterReader.h"

#include <type_traits>

#include "engine/content/JsonRead.h"
#include "engine/fsm/FsmJsonValues.h"

namespace engine {

namespace json = boost::json;

// The parameters and the context are held by reference and must outlive the reader; only the
// location text is owned.
FsmJsonParameterReader::FsmJsonParameterReader(const json::object& params, const FsmLoadContext& context,
                                               std::string where)
    : _params(params), _context(context), _where(std::move(where)) {}

void FsmJsonParameterReader::Parameter(std::string_view field, FsmParameterRef parameter) {
    const json::value* v = _params.if_contains(field);
    // A key left out is no fault: the field keeps its value and nothing is marked as used.
    if (!v) return;
    _used.emplace(field);
    const std::string where = _where + ", parameter " + std::string(field);
    std::visit(
        [&](auto p) {
            using P = std::remove_pointer_t<decltype(p)>;
            if constexpr (std::is_same_v<P, FsmEvent>) {
                if (v->is_null()) {
                    *p = FsmEvent();
                } else if (v->is_string()) {
                    *p = FsmEvent(std::string(v->get_string()));
                } else {
                    JsonRead::Fail(where, "an event name or null is needed");
                }
            } else if constexpr (std::is_same_v<P, FsmOwnerDefault>) {
                // The text "owner" selects the machine's owner. Anything else, null included, is
                // read as a scene object parameter.
                if (v->is_string() && v->get_string() == "owner")
                    *p = FsmOwnerDefault::Owner();
                else
                    *p = FsmOwnerDefault::Specify(
                        FsmJsonValues::ReadParameter<Ref<GameObject>>(*v, _context, where));
            } else if constexpr (std::is_same_v<P, std::vector<FsmGameObject>>) {
                if (!v->is_array()) JsonRead::Fail(where, "an array is needed");
                // The data replaces a default list instead of extending it. An empty array
                // therefore empties the list, while null is refused above.
                p->clear();
                for (const auto& e : v->get_array())
                    p->push_back(FsmJsonValues::ReadParameter<Ref<GameObject>>(e, _context, where));
            } else if constexpr (std::is_same_v<P, std::vector<FsmVar>>) {
                if (!v->is_array()) JsonRead::Fail(where, "an array is needed");
                p->clear();
                for (const auto& e : v->get_array())
                    p->push_back(FsmJsonValues::ReadTypedParameter(e, _context, where));
            } else {
                *p = FsmJsonValues::ReadParameter<typename P::ValueType>(*v, _context, where);
            }
        },
        parameter);
}

void FsmJsonParameterReader::Finish() const {
    for (const auto& [key, value] : _params)
        if (!_used.contains(std::string_view(key)))
            JsonRead::Fail(_where, "no parameter named '" + std::string(key) + "'");
}

}  // namespace engine
