#pragma once

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "net/api/SubclassCreaturesTownInfo.h"
#include "rx/CompositeDisposable.h"
#include "ui/dialogs/ServerRequestChain.h"

// A creature-changing request batch: the action's commands, then the creature's fresh
// record, sent as one batch through the standard error chain (busy overlay, refusal shown in
// the chosen form, any other failure in the error window). On success the reply handlers run
// in command order, then `onBatch`; on a failure none of them runs. Main thread only.
class CreatureActionBatch {
public:
    using Records = std::vector<SubclassCreaturesTownInfo>;
    // Queues the batch's commands; their reply subscriptions go into `replies`, which end with
    // the batch.
    using Queue = std::function<void(rx::CompositeDisposable& replies)>;

    // `onEnd` runs once when the batch has ended in any way (answer, failure, a command that
    // could not be queued, the owner's end), so the caller can take the next press.
    static void Run(engine::Component& owner, ServerRequestChain::MessageForm form, Queue queue,
                    std::function<void()> onBatch, std::function<void()> onEnd);

    // Queues "profile.creatures.creature_skill_tree" for the one creature.
    static void SkillTree(rx::CompositeDisposable& replies, const std::string& creatureId,
                          std::function<void(const Records&)> onRecords);

    // A reply handler that fails is shown like a failed request instead of being thrown into
    // the server link's delivery.
    template <class T>
    static std::function<void(const T&)> Guarded(std::function<void(const T&)> handler) {
        return [handler = std::move(handler)](const T& value) {
            try {
                handler(value);
            } catch (...) {
                ServerRequestChain::ShowFailure(std::current_exception());
            }
        };
    }
};
