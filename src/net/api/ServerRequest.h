#pragma once

#include "net/api/ServerProcedureTable.h"
#include "rx/Observable.h"

#include <optional>
#include <string>
#include <vector>

#define KESTROM_DECLARE_RECORD(Operation, Procedure, Record, ...) struct Record;
KESTROM_SERVER_REQUESTS(KESTROM_DECLARE_RECORD)
#undef KESTROM_DECLARE_RECORD

// The game server's procedures as typed calls: each builds its arguments in their order
// and calls MainServerService::CallFunc with the procedure's short name and its answer
// record, without progressive results, so every one can join a batch. The streams are
// cold; include the answer record's header to use one. A text argument given as
// std::nullopt goes out as a JSON null.
class ServerRequest {
public:
#define KESTROM_DECLARE_REQUEST(Operation, Procedure, Record, ...) \
    static rx::Observable<Record> Operation(                       \
        KESTROM_FOR_EACH_LIST(KESTROM_ARGUMENT_PARAMETER, _, __VA_ARGS__));
    KESTROM_SERVER_REQUESTS(KESTROM_DECLARE_REQUEST)
#undef KESTROM_DECLARE_REQUEST

    // The random arena queue with the server's interim answers: each result (the last one
    // final) carries the battle id found so far. Progressive, so it cannot join a batch.
    static rx::Observable<ProfilePvPStatusResponse> ProfilePvpRandomEnterProgressive(
        KESTROM_ARGUMENT_TYPE_TextList teamList);
};
