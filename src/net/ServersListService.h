#pragma once

#include <string>

#include "net/ServersListResponce.h"
#include "net/SessionService.h"
#include "rx/Observable.h"

// A short-lived connection to the landing server that lists the game servers: started,
// asked once, stopped.
class ServersListService : public SessionService<ServersListService> {
public:
    static constexpr const char* AUTH_ID = "servers_list";
    // The landing procedure, called by its full URI without prefix and version.
    static constexpr const char* NAME = "com.kestrom.client.landing.config";

    std::string GetAuthId() override { return AUTH_ID; }
    std::string GetTicket() override { return std::string(); }

    // A cold stream of the one answer of the landing procedure.
    rx::Observable<ServersListResponce> GetServersList();
};
