#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "net/api/SubclassReplayInfo.h"

// The town's screen of recorded battles. Replays are dormant: it holds its list and screen
// and nothing fills or shows them.
class ReplayPresenter : public engine::MonoBehaviour {
public:
    std::vector<SubclassReplayInfo> Replays;
    engine::Ref<engine::GameObject> Screen;
    engine::Ref<engine::Button> ScreenButton;
};
