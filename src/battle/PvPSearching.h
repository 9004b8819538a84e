#pragma once

#include <string>

#include "battle/VPVPSearching.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "rx/SerialDisposable.h"
#include "ui/widgets/VColorButton.h"

// The random arena search window: queues the player with the saved arena team when it is
// first shown, keeps the battle id of the server's latest answer, and when the queue call
// ends either enters the battle found (the effect, 1.5 s, the loading screen, "Battle") or
// closes. Cancelling asks the server to end the queue; the server's answer to the queue call
// decides what follows.
class PvPSearching : public engine::MonoBehaviour {
public:
    static constexpr double START_BATTLE_DELAY = 1.5;
    static constexpr const char* BATTLE_SCENE = "Battle";

    // Bound to the cancel button.
    void CancelPressedHandle();

    void Configure(VColorButton* cancelButton, VPVPSearching* view);
    const std::string& BattleId() const { return _battleId; }
    void Visit(engine::Visitor& visitor) override;

protected:
    void Start() override;

private:
    void QueueEnded();
    void Close();

    engine::Ref<VColorButton> _cancelButton;
    engine::Ref<VPVPSearching> _view;
    std::string _battleId;
    bool _ended = false;
};
