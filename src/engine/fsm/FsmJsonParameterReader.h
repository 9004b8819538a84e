#pragma once

#include <set>
#include <string>

#include <boost/json.hpp>

#include "engine/fsm/FsmLoadContext.h"
#include "engine/fsm/FsmParameterVisitor.h"

namespace engine {

// Sets an action's parameters from a JSON object keyed by field name (FsmJsonValues for
// the forms). Fields the data leaves out keep the defaults Reset gave them; Finish
// refuses keys that name no field, so a misspelt parameter is a load error, not a
// silently ignored value.
class FsmJsonParameterReader : public FsmParameterVisitor {
public:
    FsmJsonParameterReader(const boost::json::object& params, const FsmLoadContext& context,
                           std::string where);

    void Parameter(std::string_view field, FsmParameterRef parameter) override;
    // Throws std::invalid_argument when a key matched no field.
    void Finish() const;

private:
    const boost::json::object& _params;
    const FsmLoadContext& _context;
    std::string _where;
    std::set<std::string, std::less<>> _used;
};

}  // namespace engine
