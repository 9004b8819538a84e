#pragma once

#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "rx/Disposable.h"

// Recolours a toggle's labels, its graphic and some extra images when it is switched: the
// selected colour while on, the normal one while off.
class VDarknesToggleAndLabel : public engine::MonoBehaviour {
public:
    void Configure(engine::Toggle* toggle, engine::Text* textU, engine::RichText* textPro,
                   std::vector<engine::Image*> additiveImages, engine::Color selected, engine::Color normal);
    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Watch();
    void Apply(bool isOn);

    engine::Ref<engine::Toggle> _toggle;
    engine::Ref<engine::Text> _textU;
    engine::Ref<engine::RichText> _textPro;
    std::vector<engine::Ref<engine::Image>> _additiveImages;
    engine::Color _selected = engine::Color::white;
    engine::Color _normal = engine::Color::white;
    rx::Disposable _watch;
    bool _awake = false;
};
