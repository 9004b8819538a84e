#pragma once

#include "net/api/ServerCall.h"
#include "net/api/ServerProcedureTable.h"

#include <optional>
#include <string>
#include <vector>

// The call of every procedure, built from its arguments, before anything is sent: the
// ServerRequest operations send these, services send the direct procedures' calls
// themselves, and tests inspect them.
namespace ServerCalls {

#define KESTROM_DECLARE_CALL(Operation, Procedure, Record, ...) \
    ServerCall Operation(KESTROM_FOR_EACH_LIST(KESTROM_ARGUMENT_PARAMETER, _, __VA_ARGS__));
KESTROM_SERVER_REQUESTS(KESTROM_DECLARE_CALL)
KESTROM_DIRECT_PROCEDURES(KESTROM_DECLARE_CALL)
#undef KESTROM_DECLARE_CALL

}  // namespace ServerCalls
