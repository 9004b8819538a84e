#pragma once

#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/ImageType.h"

namespace engine {

class Sprite;

// A graphic that shows a sprite. An override sprite, when set, shows instead of the
// image's own sprite (state looks, loading placeholders). A filled image shows the
// part given by its fill amount, from its fill origin (for a horizontal fill 0 is the
// left, 1 the right edge). Its preferred size is the shown sprite's size.
class Image : public Graphic {
public:
    const std::shared_ptr<Sprite>& sprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { _sprite = std::move(sprite); }
    const std::shared_ptr<Sprite>& overrideSprite() const { return _overrideSprite; }
    void SetOverrideSprite(std::shared_ptr<Sprite> sprite) { _overrideSprite = std::move(sprite); }
    // The override sprite when set, else the sprite.
    const std::shared_ptr<Sprite>& activeSprite() const {
        return _overrideSprite ? _overrideSprite : _sprite;
    }

    ImageType type() const { return _type; }
    void SetType(ImageType type) { _type = type; }
    FillMethod fillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { _fillMethod = method; }
    float fillAmount() const { return _fillAmount; }
    // Kept within 0..1.
    void SetFillAmount(float amount);
    int fillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin) { _fillOrigin = origin; }
    bool fillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool value) { _fillClockwise = value; }
    bool preserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool value) { _preserveAspect = value; }

    // The rectangle takes the shown sprite's size (its anchors close on their minimum).
    void SetNativeSize() override;

    float preferredWidth() const override;
    float preferredHeight() const override;
    float minWidth() const override { return 0.0f; }
    float minHeight() const override { return 0.0f; }

    void Visit(Visitor& visitor) override;

private:
    std::shared_ptr<Sprite> _sprite;
    std::shared_ptr<Sprite> _overrideSprite;
    ImageType _type = ImageType::Simple;
    FillMethod _fillMethod = FillMethod::Radial360;
    float _fillAmount = 1.0f;
    int _fillOrigin = 0;
    bool _fillClockwise = true;
    bool _preserveAspect = false;
};

}  // namespace engine
