/*
 * Creates combat texts and gives those that follow quickly on the same point rising line numbers,
 * so VPoppingText can tell them apart.
 */
#include "battle_view/PoppingTextLines.h"

#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

VPoppingText* PoppingTextLines::ShowPoppingText(engine::Transform* point, const std::string& message,
                                                const std::optional<std::string>& damageType, bool healing,
                                                bool isCritical) {
    if (!point || !DamageTextTemplate || !HpPoppingCont) {
        engine::Debug::LogWarning("[Battle] No place for the combat text " + message);
        return nullptr;
    }
    const int key = point->GetInstanceID();
    float& lastTime = _lastTimeForPet.try_emplace(key, 0.0f).first->second;
    int& line = _countForPet.try_emplace(key, 0).first->second;
    const float now = engine::Time::time();
    // The pause runs from the latest text, not the first: quick texts get 1, 2, 3, and a long
    // enough gap starts again at 1.
    line = now - lastTime < LINE_PAUSE ? line + 1 : 1;
    lastTime = now;

    VPoppingText* text = engine::Object::Instantiate(DamageTextTemplate.Get(), HpPoppingCont.Get(), false);
    text->Setup(point->position(), line, message, damageType, healing, isCritical);
    return text;
}
