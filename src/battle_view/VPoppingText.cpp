/*
 * Shows one combat text from creation to removal. Setup writes the words and colour at once but
 * only stores the position, line and critical flag; Start then reads these once to place the text
 * and trigger the critical animation. Setup must therefore come before Start, as a later call
 * changes the words but not the place. The animation's closing message destroys the object.
 */
#include "battle_view/VPoppingText.h"

#include <any>

#include "engine/camera/Camera.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "ui/windows/CanvasFinder.h"

// Binds the message by name, so the string must match the one the animation sends.
VPoppingText::VPoppingText() {
    RegisterMessage("AnimComplete", [this](const std::any&) { AnimComplete(); });
}

void VPoppingText::Setup(const engine::Vector3& pointPosition, int numberInLine, const std::string& message,
                         const std::optional<std::string>& damageType, bool healing, bool isCritical) {
    engine::Text* text = _textField.Get();
    if (text) text->SetText(message);
    _pointPosition = pointPosition;
    _numberInLine = numberInLine;
    std::optional<engine::TextGradient> gradient;
    // "Direct" has a gradient of its own here; other types are looked up in the shared table, and
    // a miss gives null.
    const engine::TextGradient* element =
        !damageType ? nullptr : *damageType == "Direct" ? &_direct : _gradients.ForElement(*damageType);
    // Healing is tested first, so a heal ignores its damage type and causes no warning even
    // without one.
    if (healing) {
        gradient = _gradients.Healing;
    } else if (element) {
        gradient = *element;
    } else {
        engine::Debug::LogWarning(message + " / " + damageType.value_or(""));
    }
    // With no match the gradient is still empty here, which clears the text's colouring instead of
    // leaving an old one.
    if (text) text->SetGradient(gradient);
    _isCritical = isCritical;
}

void VPoppingText::Start() {
    const engine::Camera* camera = engine::Camera::main();
    const engine::Canvas* canvas = CanvasFinder::DefaultCanvas();
    auto* rect = dynamic_cast<engine::RectTransform*>(transform());
    // Without a camera, a canvas or its own rectangle the text has no screen place.
    if (camera && canvas && rect) {
        const engine::Vector3 vp = camera->WorldToViewportPoint(_pointPosition);
        const engine::Vector2 size = canvas->rectTransform()->rect().size();
        // Viewport shares become offsets from the canvas centre. On a canvas of 1000 by 2000, a
        // point at 0.5 and 0.75 gives x 0 and y 500; line number 1 lowers y by 200 to 300.
        rect->SetAnchoredPosition(
            engine::Vector2(vp.x * size.x - size.x * 0.5f,
                            vp.y * size.y - size.y * 0.5f - static_cast<float>(_numberInLine) * VERTICAL_OFFSET));
    }
    if (_isCritical && _animator) _animator->SetTrigger(_isCriticalHash);
}

void VPoppingText::AnimComplete() {
    engine::Object::Destroy(gameObject());
}

void VPoppingText::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_textField", _textField);
    _gradients.Visit(visitor);
    visitor.Field("_direct", _direct);
    visitor.Reference("_animator", _animator);
    visitor.Field("_pointPosition", _pointPosition);
    visitor.Field("_numberInLine", _numberInLine);
    visitor.Field("_isCritical", _isCritical);
}
