#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "rx/Disposable.h"

namespace Wamp {

// The time-outs of one session's requests on the main thread's unscaled clock. One timer of
// the scheduler waits for the earliest deadline instead of one timer per request: nearly every
// request is answered long before its time-out, and arming and cancelling a timer of its own
// each time cost more than the rest of a call.
//
// A request holds the ticket its Start returned, and `ticketOf` tells which ticket a request
// holds now (0 for none); a deadline whose ticket is no longer held has been stopped. Stopped
// deadlines are dropped as soon as they come first, and all at once when they make up more
// than half of those held, so what is held stays in step with the requests in flight.
class RequestDeadlines {
public:
    using Ticket = std::uint64_t;

    RequestDeadlines(std::function<Ticket(std::int32_t id)> ticketOf, std::function<void(std::int32_t id)> expired);
    ~RequestDeadlines();
    RequestDeadlines(const RequestDeadlines&) = delete;
    RequestDeadlines& operator=(const RequestDeadlines&) = delete;

    // A deadline `seconds` from now for request `id`; its ticket, never 0.
    Ticket Start(std::int32_t id, double seconds);
    // Gives up the ticket (nothing happens for 0); the ticket reads 0 afterwards.
    void Stop(Ticket& ticket);
    // Forgets every deadline.
    void Clear();

    // Deadlines running, and held (stopped ones not yet dropped included).
    std::size_t Count() const { return _running; }
    std::size_t Held() const { return _heap.size(); }

private:
    struct Entry {
        double due;
        Ticket ticket;
        std::int32_t id;
    };
    static bool Later(const Entry& a, const Entry& b) {
        return a.due != b.due ? a.due > b.due : a.ticket > b.ticket;
    }
    bool IsStopped(const Entry& entry) const { return _ticketOf(entry.id) != entry.ticket; }

    // Below this many entries a stopped one waits for its turn: not worth a pass.
    static constexpr std::size_t COMPACT_FROM = 64;
    void DropStopped();
    void Arm();
    void Fire();
    static double Now();

    std::function<Ticket(std::int32_t)> _ticketOf;
    std::function<void(std::int32_t)> _expired;
    std::vector<Entry> _heap;
    Ticket _lastTicket = 0;
    std::size_t _running = 0;
    rx::Disposable _timer;
    double _armedFor = 0;
    // Expires with this object: an expiry may end the session that owns it.
    std::shared_ptr<int> _lifetime = std::make_shared<int>(0);
};

}  // namespace Wamp
