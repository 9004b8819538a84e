/*
 * Keeps the deadlines in a binary heap, earliest first, with one scheduler timer armed for the
 * front. Start re-arms that timer only for a deadline that comes before the armed one, and Stop
 * only gives up the ticket, so the heap catches up later. When the timer fires, the due entries
 * leave the heap before any expiry runs, because an expiry may change the heap.
 */
#include "net/wamp/RequestDeadlines.h"

#include <algorithm>

#include "rx/MainThreadScheduler.h"

namespace Wamp {

RequestDeadlines::RequestDeadlines(std::function<Ticket(std::int32_t)> ticketOf,
                                   std::function<void(std::int32_t)> expired)
    : _ticketOf(std::move(ticketOf)), _expired(std::move(expired)) {}

RequestDeadlines::~RequestDeadlines() {
    _timer.Dispose();
}

double RequestDeadlines::Now() {
    return rx::MainThread().Now(rx::TimeKind::Unscaled);
}

RequestDeadlines::Ticket RequestDeadlines::Start(std::int32_t id, double seconds) {
    const Entry entry{Now() + seconds, ++_lastTicket, id};
    _heap.push_back(entry);
    std::push_heap(_heap.begin(), _heap.end(), Later);
    ++_running;
    if (_timer.IsEmpty() || entry.due < _armedFor) Arm();
    return entry.ticket;
}

void RequestDeadlines::Stop(Ticket& ticket) {
    if (ticket == 0) return;
    // Zeroed before DropStopped, which asks _ticketOf and must no longer find this ticket held.
    ticket = 0;
    if (_running > 0) --_running;
    DropStopped();
}

void RequestDeadlines::Clear() {
    _timer.Dispose();
    _timer = rx::Disposable();
    _heap.clear();
    _running = 0;
}

void RequestDeadlines::DropStopped() {
    while (!_heap.empty() && IsStopped(_heap.front())) {
        std::pop_heap(_heap.begin(), _heap.end(), Later);
        _heap.pop_back();
    }
    // The front is running now, but stopped entries may lie deeper. With 100 held, 50 running
    // leaves them there, while 49 running (98 < 100) rebuilds the heap without them.
    if (_heap.size() < COMPACT_FROM || _running * 2 >= _heap.size()) return;
    std::erase_if(_heap, [this](const Entry& entry) { return IsStopped(entry); });
    std::make_heap(_heap.begin(), _heap.end(), Later);
}

void RequestDeadlines::Arm() {
    _timer.Dispose();
    _timer = rx::Disposable();
    if (_heap.empty()) return;
    _armedFor = _heap.front().due;
    _timer = rx::MainThread().Schedule(std::max(0.0, _armedFor - Now()), rx::TimeKind::Unscaled, [this] { Fire(); });
}

void RequestDeadlines::Fire() {
    _timer = rx::Disposable();
    // What the timer was armed for is due even if the clock's sum rounds a hair below it.
    const double upTo = std::max(_armedFor, Now());
    std::vector<Entry> due;
    while (!_heap.empty() && _heap.front().due <= upTo) {
        std::pop_heap(_heap.begin(), _heap.end(), Later);
        if (!IsStopped(_heap.back())) due.push_back(_heap.back());
        _heap.pop_back();
    }
    std::weak_ptr<int> alive = _lifetime;
    // Held here: an expiry may destroy this object.
    const auto expired = _expired;
    for (const Entry& entry : due) {
        // An earlier expiry may have answered, restarted or ended this request, or the session.
        if (IsStopped(entry)) continue;
        expired(entry.id);
        if (alive.expired()) return;
    }
    DropStopped();
    // An expiry that started a new request may have armed the timer already.
    if (_timer.IsEmpty()) Arm();
}

}  // namespace Wamp
