#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "battle/MEventsResponse.h"
#include "rx/Observable.h"
#include "rx/Unit.h"

// The event topic of one battle ("battle." + battle id) for one battle scene: subscribed
// once, and left exactly once whichever way the scene goes (left, failed, destroyed before
// the server confirmed). The state lives on with the pending subscription, so a
// confirmation that arrives after Leave is answered with the unsubscribe.
class BattleTopic {
public:
    using BatchHandler = std::function<void(MEventsResponse)>;
    using FailureHandler = std::function<void(std::exception_ptr)>;

    // Subscribes through the main-server service with MEventsResponse::Parse. Batches and
    // the confirmation reach the handlers until Leave; a failure of the stream (refused
    // subscription, a batch that is not an array) reaches onFailure once and ends it, and a
    // subscription the server had confirmed is then left.
    static std::shared_ptr<BattleTopic> Join(const std::string& battleId, BatchHandler onBatch,
                                             std::function<void()> onSubscribed, FailureHandler onFailure);

    // Stops the handlers; unsubscribes at once when the server confirmed the subscription,
    // else when it does. A second call changes nothing.
    void Leave();
    // Leave, then the server's answer to the unsubscribe: one value and the end once the
    // server has confirmed it, its failure otherwise. A subscription the server does not hold
    // (the connection gone, the stream ended) is left at once. Every call shares the one
    // unsubscribe; a call after it failed tries again, and since the session forgets a topic
    // whose unsubscribe was answered at all, that try has nothing left to unsubscribe.
    rx::Observable<rx::Unit> LeaveConfirmed();

    const std::string& Topic() const;
    bool IsSubscribed() const;
    bool HasLeft() const;

    struct State;
    explicit BattleTopic(std::shared_ptr<State> state) : _state(std::move(state)) {}

private:
    std::shared_ptr<State> _state;
};
