/*
 * Keeps two parallel rows of crystal images, lit and unlit, and shows energy by cross-fading
 * between them. SetEnergy first brings both lists to the same length through Resize, then fades
 * one image of each index in and its partner out, so the order of these steps matters. FadeIn and
 * FadeOut stop a running fade on the image before they decide anything, and take the image's alpha
 * as the only record of its state. Surplus crystals leave their list at once and are destroyed
 * when they have faded.
 */
#include "battle_view/EnergyInfo.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"

namespace {

engine::Color White(float alpha) {
    return {1.0f, 1.0f, 1.0f, alpha};
}

// True when a running fade was stopped, which tells the caller that the alpha may have halted
// short of its end value.
bool StopFade(engine::Image& image) {
    return engine::Tweens::Kill(static_cast<const engine::Object*>(&image)) > 0;
}

}  // namespace

void EnergyInfo::SetEnergy(int energy, int maxEnergy) {
    // One count serves both lists, so the loops below can index either of them. It is never
    // negative, which std::clamp needs for its upper bound.
    const int count = _room.Count(maxEnergy);
    Resize(_energyCrystalsDisabled, count, DISABLED_CRYSTAL_NAME, _disabledCrystal,
           _disabledCrystalsContainer.Get());
    Resize(_energyCrystals, count, ENABLED_CRYSTAL_NAME, _enabledCrystal, _enabledCrystalsContainer.Get());
    // More energy than crystals lights them all.
    const int lit = std::clamp(energy, 0, count);
    // With energy 3 of 5, indices 0 to 2 show the lit image and 3 to 4 the unlit one.
    for (int i = 0; i < lit; ++i) {
        FadeIn(_energyCrystals[i].Get());
        FadeOut(_energyCrystalsDisabled[i].Get(), false);
    }
    for (int i = lit; i < count; ++i) {
        FadeIn(_energyCrystalsDisabled[i].Get());
        FadeOut(_energyCrystals[i].Get(), false);
    }
    // A maximum of 0 or less gives an empty bar instead of a division by zero.
    if (_manaProgress)
        _manaProgress->SetValue(maxEnergy > 0 ? static_cast<float>(energy) / static_cast<float>(maxEnergy)
                                              : 0.0f);
    if (_text) _text->SetText(std::to_string(energy) + "/" + std::to_string(maxEnergy));
}

void EnergyInfo::Resize(std::vector<engine::Ref<engine::Image>>& crystals, int count, const char* name,
                        const std::shared_ptr<engine::Sprite>& sprite, engine::Transform* container) {
    while (static_cast<int>(crystals.size()) < count) {
        auto* image = engine::GameObject::Create(name, container)->AddComponent<engine::Image>();
        image->SetSprite(sprite);
        // Transparent from the start, so FadeIn has a full fade to run and FadeOut finds nothing
        // to do.
        image->SetColor(White(0.0f));
        crystals.emplace_back(image);
    }
    // Crystals go from the front: shrinking 5 to 3 removes the old 0 and 1, and the old 2 becomes
    // index 0. The reference is copied before the erase because the fade still needs the image.
    while (static_cast<int>(crystals.size()) > count) {
        engine::Ref<engine::Image> first = crystals.front();
        crystals.erase(crystals.begin());
        FadeOut(first.Get(), true);
    }
}

void EnergyInfo::FadeIn(engine::Image* image) {
    if (!image) return;
    // The later fade of a crystal wins over one still running, even when it has nothing
    // left to do: a crystal never ends against the last call.
    if (StopFade(*image) && image->color().a > 0.9f) image->SetColor(White(1.0f));
    // A crystal already lit is left alone, so repeated calls don't make it flicker. One halted at
    // 0.95 has just been set to 1 and stops here; one halted at 0.5 starts again from 0.
    if (image->color().a > 0.9f) return;
    image->SetColor(White(0.0f));
    engine::Ref<engine::Image> ref(image);
    engine::UiTweens::Fade(*image, 1.0f, _switchTime)
        .SetEase(engine::Ease::Linear)
        .SetTimeKind(rx::TimeKind::Unscaled)
        .OnComplete([ref] {
            if (ref) ref->SetColor(White(1.0f));
        });
}

void EnergyInfo::FadeOut(engine::Image* image, bool destroy) {
    if (!image) return;
    if (StopFade(*image) && image->color().a < 0.1f) image->SetColor(White(0.0f));
    // An image that is already transparent gets no tween, so no completion would destroy it; that
    // has to happen here.
    if (image->color().a < 0.1f) {
        if (destroy) engine::Object::Destroy(image->gameObject());
        return;
    }
    image->SetColor(White(1.0f));
    // The callback holds a Ref and tests it, since the image may be gone before the fade ends.
    engine::Ref<engine::Image> ref(image);
    engine::UiTweens::Fade(*image, 0.0f, _switchTime)
        .SetEase(engine::Ease::Linear)
        .SetTimeKind(rx::TimeKind::Unscaled)
        .OnComplete([ref, destroy] {
            if (!ref) return;
            ref->SetColor(White(0.0f));
            if (destroy) engine::Object::Destroy(ref->gameObject());
        });
}

// The text is copied into the delayed call, so the caller's string need not outlive this method.
// When it runs, it replaces what SetEnergy has written in the meantime.
void EnergyInfo::SetupText(const std::string& text) {
    Invoke(
        [this, text] {
            if (_text) _text->SetText(text);
        },
        _switchTime);
}

void EnergyInfo::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_text", _text);
    visitor.Field("_enabledCrystal", _enabledCrystal);
    visitor.Field("_disabledCrystal", _disabledCrystal);
    visitor.Reference("_enabledCrystalsContainer", _enabledCrystalsContainer);
    visitor.Reference("_disabledCrystalsContainer", _disabledCrystalsContainer);
    visitor.Field("_switchTime", _switchTime);
    visitor.Reference("_manaProgress", _manaProgress);
}
