#pragma once

#include <string>

#include "engine/fsm/FsmParameterVisitor.h"
#include "engine/fsm/FsmVariables.h"

namespace engine {

// Resolves the parameters that name a variable to that variable of one machine. A name
// that is missing, or a variable of another kind, is a content fault: std::invalid_argument
// naming the machine, the action and the field.
class FsmBinder : public FsmParameterVisitor {
public:
    FsmBinder(FsmVariables& variables, std::string context);

    void Parameter(std::string_view field, FsmParameterRef parameter) override;

private:
    template <class T>
    void Bind(std::string_view field, FsmValue<T>& value);

    FsmVariables& _variables;
    std::string _context;
};

}  // namespace engine
