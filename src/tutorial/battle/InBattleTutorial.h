#pragma once

#include <string>

#include "engine/core/MonoBehaviour.h"
#include "rx/CompositeDisposable.h"

namespace engine {
class GameObject;
}

// The root of a mission's battle tutorial. Its children are the steps: "<n>" opens when the
// player's own turn n (from 0) begins, "<n>AnimationsCompleted" when the animations of the
// own turn that made the count n have played. A completed last step reports "CompleteStep"
// here, which hides it.
class InBattleTutorial : public engine::MonoBehaviour {
public:
    static constexpr const char* ANIMATIONS_COMPLETED_SUFFIX = "AnimationsCompleted";

    void CompleteStep(engine::GameObject* step);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnTutorialTurn(int turn, const std::string& missionId);
    void OnTurnAnimationsPlayed(int turn);
    void Open(const std::string& stepName);

    rx::CompositeDisposable _turnHandlers;
};
