#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Transform.h"
#include "rx/Disposable.h"

// On the team selection window: once the team is full, enables the first quest-conditioned
// tutorial container below the window. It listens from its Start on, after the window's
// set-up, so a team full at opening enables nothing until the next cell press.
class TeamManagerTutorial : public engine::MonoBehaviour {
public:
    // Finds the tutorials' quest-conditioned container below an object, inactive ones
    // included (null when there is none). The tutorials install it; until they do, nothing
    // is found. Back to none at every singletons' reset.
    using ContainerFinder = std::function<engine::Behaviour*(engine::Transform& root)>;
    static void SetQuestConditionManagerFinder(ContainerFinder finder);

    void EnableQuestConditionManager();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    rx::Disposable _teamIsFull;
};
