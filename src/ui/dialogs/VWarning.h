#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "net/api/SubclassDescription.h"

// The scene's warning toast: a text that stays FADE_DELAY seconds, then fades out with its
// background and hides. A new warning restarts from fully visible. Registered as Instance
// when it wakes (and hidden at once).
class VWarning : public engine::MonoBehaviour {
public:
    static constexpr float FADE_DELAY = 1.4f;
    static constexpr float FADE_DURATION = 1.2f;
    static constexpr const char* BACKGROUND_NAME = "Background";

    static VWarning* Instance() { return _instance.Get(); }

    // An absent message changes nothing.
    void Show(const std::optional<std::string>& message);
    void ShowWithLocalization(const std::string& locKey);
    void ShowWithLocalization(const std::vector<SubclassDescription>& descriptions);

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<VWarning> _instance;

    void StopFades();

    engine::Ref<engine::Text> _MessageLabel;
    engine::Ref<engine::Image> _background;
    engine::Color _backgroundColor = engine::Color::white;
    engine::Tween _textFade;
    engine::Tween _backgroundFade;
};
