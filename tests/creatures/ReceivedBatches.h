#pragma once

#include <boost/json.hpp>

#include <string>
#include <vector>

#include "devserver/DevServer.h"

// The batches the stand-in server received, each as "procedure {arguments}" of its commands.
inline std::vector<std::vector<std::string>> ReceivedBatches(const devserver::DevServer& server) {
    std::vector<std::vector<std::string>> batches;
    for (const auto& call : server.Calls()) {
        if (call.Procedure == "batch.batch" && !call.InBatch) {
            batches.emplace_back();
        } else if (call.InBatch && !batches.empty()) {
            batches.back().push_back(call.Procedure + " " + boost::json::serialize(call.Arguments));
        }
    }
    return batches;
}
