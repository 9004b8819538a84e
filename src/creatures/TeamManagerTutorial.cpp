/*
 * Enables a behaviour, located by a replaceable finder function, each time the team view reports a
 * full team. The finder is shared by all instances and is read at that moment, so it can be set
 * after Start.
 */
#include "creatures/TeamManagerTutorial.h"

#include "creatures/VTeamManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Singletons.h"
#include "engine/core/WhileAlive.h"

namespace {

struct FinderState {
    TeamManagerTutorial::ContainerFinder finder;
};

}  // namespace

void TeamManagerTutorial::SetQuestConditionManagerFinder(ContainerFinder finder) {
    engine::ResettableState<FinderState>().finder = std::move(finder);
}

void TeamManagerTutorial::Start() {
    VTeamManager* view = gameObject()->GetComponentInChildren<VTeamManager>(false);
    if (!view) return;
    // The subscription is kept so that OnDestroy can end it.
    _teamIsFull =
        view->OnTeamIsFull.Add(engine::WhileAlive(this, &TeamManagerTutorial::EnableQuestConditionManager));
}

void TeamManagerTutorial::EnableQuestConditionManager() {
    // A copy: the finder may replace itself.
    const ContainerFinder finder = engine::ResettableState<FinderState>().finder;
    // Without a finder, or when it returns null, the event has no effect.
    if (!finder) return;
    if (engine::Behaviour* container = finder(*transform())) container->SetEnabled(true);
}

void TeamManagerTutorial::OnDestroy() {
    _teamIsFull.Dispose();
}
