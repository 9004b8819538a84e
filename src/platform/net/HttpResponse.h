#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The end of one HTTP GET: an answer with a success status, an answer with an error
// status, a failure of the connection itself, or no answer within the time-out.
struct HttpResponse {
    enum class Outcome { Success, HttpError, TransportError, Timeout };

    Outcome Result = Outcome::TransportError;
    // The answer's status; 0 when no answer came.
    int Status = 0;
    // The answer's body as received (also for an error status: the server's raw error text).
    std::string Body;
    // What went wrong, for every outcome but Success.
    std::string Error;

    bool IsSuccess() const { return Result == Outcome::Success; }
    const std::string& Text() const { return Body; }
    std::vector<std::uint8_t> Bytes() const { return {Body.begin(), Body.end()}; }
};

}  // namespace platform
