#include "battle/BattleTopic.h"

#include "core/errors/ExceptionInfo.h"
#include "engine/core/Debug.h"
#include "net/MainServerService.h"
#include "net/api/ServerTopics.h"
#include "rx/AsyncSubject.h"
#include "rx/Disposable.h"

struct BattleTopic::State : std::enable_shared_from_this<State> {
    std::string topic;
    BatchHandler onBatch;
    std::function<void()> onSubscribed;
    FailureHandler onFailure;
    bool subscribed = false;
    bool left = false;
    bool unsubscribed = false;
    // The unsubscribe is sent and not answered yet.
    bool unsubscribing = false;
    // The last leave failed; the next LeaveConfirmed tries again.
    bool failed = false;
    bool ended = false;
    rx::Disposable events;
    rx::Disposable unsubscribe;
    // The outcome of leaving, for whoever waits for the server's side to be gone.
    rx::AsyncSubject<rx::Unit> gone;

    void Gone() {
        gone.OnNext(rx::Unit{});
        gone.OnCompleted();
    }

    void DropHandlers() {
        onBatch = nullptr;
        onSubscribed = nullptr;
        onFailure = nullptr;
    }

    // Once, and only for a subscription the server holds.
    void Unsubscribe() {
        if (ended) return Gone();
        if (!subscribed || unsubscribed) return;
        unsubscribed = true;
        if (!MainServerService::HasInstance() || !MainServerService::Instance().IsReady()) return Gone();
        auto self = shared_from_this();
        unsubscribing = true;
        unsubscribe = MainServerService::Instance().Unsubscribe(topic).Subscribe(
            [](rx::Unit) {},
            [self](std::exception_ptr error) {
                engine::Debug::LogWarning("[BattleTopic] unsubscribe of " + self->topic +
                                          " failed: " + ExceptionInfo::Of(error).Message);
                self->unsubscribing = false;
                // Refused or not, the session holds the topic no more: a later leave has
                // nothing to unsubscribe.
                self->ended = true;
                self->failed = true;
                self->events = {};
                self->gone.OnError(error);
            },
            [self] {
                self->unsubscribing = false;
                self->events = {};
                self->Gone();
            });
    }

    // A fresh outcome for a leave tried again after a failure.
    void Retry() {
        if (!failed) return;
        failed = false;
        gone = rx::AsyncSubject<rx::Unit>();
        Unsubscribe();
    }

    void Leave() {
        if (left) return;
        left = true;
        DropHandlers();
        Unsubscribe();
    }
};

std::shared_ptr<BattleTopic> BattleTopic::Join(const std::string& battleId, BatchHandler onBatch,
                                               std::function<void()> onSubscribed, FailureHandler onFailure) {
    auto state = std::make_shared<State>();
    state->topic = ServerTopics::Battle(battleId);
    state->onBatch = std::move(onBatch);
    state->onSubscribed = std::move(onSubscribed);
    state->onFailure = std::move(onFailure);
    auto topic = std::make_shared<BattleTopic>(state);

    // Delivered as the atom list: the batch record has no plain record conversion.
    const std::function<MEventsResponse::AtomList(const boost::json::value&)> parser =
        [](const boost::json::value& data) { return MEventsResponse::Parse(data).AnimationAtoms; };
    // The handlers hold the state: it outlives the scene while the stream is open.
    state->events = MainServerService::Instance()
                        .Subscribe<MEventsResponse::AtomList>(state->topic, parser,
                                                    [state] {
                                                        state->subscribed = true;
                                                        if (state->left) {
                                                            state->Unsubscribe();
                                                            return;
                                                        }
                                                        if (auto handler = state->onSubscribed) handler();
                                                    })
                        .Subscribe(
                            [state](const MEventsResponse::AtomList& atoms) {
                                MEventsResponse batch;
                                batch.AnimationAtoms = atoms;
                                if (auto handler = state->onBatch) handler(std::move(batch));
                            },
                            [state](std::exception_ptr error) {
                                auto handler = state->onFailure;
                                // The client listens no more; the server's side goes too.
                                state->Leave();
                                // A refused subscription has nothing on the server to leave.
                                if (!state->subscribed) state->Gone();
                                if (handler) handler(error);
                                state->events = {};
                            },
                            [state] {
                                state->ended = true;
                                state->DropHandlers();
                                state->events = {};
                                // The session ends the stream before it answers the
                                // unsubscribe: that answer says whether the leave worked.
                                if (state->left && !state->unsubscribing) state->Gone();
                            });
    return topic;
}

void BattleTopic::Leave() { _state->Leave(); }
rx::Observable<rx::Unit> BattleTopic::LeaveConfirmed() {
    _state->Retry();
    _state->Leave();
    return _state->gone.AsObservable();
}
const std::string& BattleTopic::Topic() const { return _state->topic; }
bool BattleTopic::IsSubscribed() const { return _state->subscribed; }
bool BattleTopic::HasLeft() const { return _state->left; }
