/*
 * Runs a repeating timer that lowers the quest countdowns held by QuestsCacheService.
 */
#include "core/caches/CountdownTimeService.h"

#include "core/numbers/SaturatedInt.h"
#include "progress/QuestsCacheService.h"
#include "rx/Observable.h"

void CountdownTimeService::ServiceStart() {
    // Ends the earlier subscription first; with two running, each 10 s would take 20 s off.
    if (_disposable) _disposable->Dispose();
    _disposable = std::make_unique<rx::CompositeDisposable>();
    _disposable->Add(rx::Interval(STEP_IN_SECONDS).Subscribe([](std::int64_t) { Tick(); }));
}

void CountdownTimeService::Tick() {
    auto& quests = QuestsCacheService::Instance();
    // Null slots and slots with a quest id are left alone.
    for (const auto& slot : quests.DailyQuestItems())
        if (slot && slot->Qid.empty())
            slot->TimeToReset = SaturatedInt::Sub(slot->TimeToReset, STEP_IN_SECONDS);
    quests.OrderResetTime = SaturatedInt::Sub(quests.OrderResetTime, STEP_IN_SECONDS);
}
