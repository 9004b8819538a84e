/*
 * Opens a server batch, lets the caller queue its commands, closes the batch and hands the result
 * to the request chain. The reply subscriptions and the ended flag are shared between the
 * callbacks, so one cleanup serves both a batch that ran and one that failed while being queued.
 */
#include "creatures/CreatureActionBatch.h"

#include <memory>

#include "net/MainServerService.h"
#include "net/api/ProfileCreaturesCreatureSkillTreeResponse.h"
#include "net/api/ServerRequest.h"

void CreatureActionBatch::Run(engine::Component& owner, ServerRequestChain::MessageForm form, Queue queue,
                              std::function<void()> onBatch, std::function<void()> onEnd) {
    auto replies = std::make_shared<rx::CompositeDisposable>();
    auto ended = std::make_shared<bool>(false);
    // May be reached more than once. The flag is set before onEnd is called, so an onEnd that
    // leads back here does not run again.
    const auto done = [replies, ended, onEnd = std::move(onEnd)] {
        replies->Dispose();
        if (*ended) return;
        *ended = true;
        if (onEnd) onEnd();
    };
    ServerRequestChain::Run<MainServerService::BatchRecords>(
        [queue = std::move(queue), replies, done]() -> rx::Observable<MainServerService::BatchRecords> {
            MainServerService& server = MainServerService::Instance();
            try {
                server.BatchStart();
                queue(*replies);
            } catch (...) {
                // Close the batch unsent and fail the way an answer would.
                server.BatchEnd();
                // No Finally is attached on this path, so the cleanup is called by hand before the
                // error goes on to the chain.
                done();
                throw;
            }
            return server.BatchEnd().Finally(done);
        },
        owner,
        [onBatch = std::move(onBatch)](const MainServerService::BatchRecords&) {
            if (onBatch) onBatch();
        },
        form);
}

void CreatureActionBatch::SkillTree(rx::CompositeDisposable& replies, const std::string& creatureId,
                                    std::function<void(const Records&)> onRecords) {
    replies.Add(
        ServerRequest::ProfileCreaturesCreatureSkillTree({creatureId})
            .Subscribe(Guarded<ProfileCreaturesCreatureSkillTreeResponse>(
                [onRecords = std::move(onRecords)](const ProfileCreaturesCreatureSkillTreeResponse& reply) {
                    // onRecords must be set: an empty function would throw here, and Guarded would
                    // show that as a failed request.
                    onRecords(reply.CreaturesTownInfo);
                })));
}
