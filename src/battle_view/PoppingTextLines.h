#pragma once

#include <map>
#include <optional>
#include <string>

#include "battle_view/VPoppingText.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

// The battle view's floating combat texts: texts that follow each other within a second at
// one anchor go one line lower each; a pause of a second or more starts again at line 1.
class PoppingTextLines {
public:
    static constexpr float LINE_PAUSE = 1.0f;

    // `_damageTextTemplate` and `_hpPoppingCont` of the view.
    engine::Ref<VPoppingText> DamageTextTemplate;
    engine::Ref<engine::Transform> HpPoppingCont;

    // The new text; null (logged) without an anchor, a template or a container.
    VPoppingText* ShowPoppingText(engine::Transform* point, const std::string& message,
                                  const std::optional<std::string>& damageType, bool healing, bool isCritical);

private:
    // By the anchor's instance id: an anchor made after another one was destroyed never
    // inherits its lines.
    std::map<int, float> _lastTimeForPet;
    std::map<int, int> _countForPet;
};
