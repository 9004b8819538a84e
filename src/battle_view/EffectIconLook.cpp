/*
 * Chooses an effect icon's mask and border from its category first and its type second, then
 * writes them to the icon. Apply changes only the icon, so one set of sprites can serve many
 * icons.
 */
#include "battle_view/EffectIconLook.h"

#include "battle_view/EffectInfo.h"
#include "engine/core/Visitor.h"

void EffectIconLook::Apply(EffectInfo& icon, const std::string& category, const std::string& type,
                           OtherCategory other) const {
    std::shared_ptr<engine::Sprite> border;
    // Tells apart two reasons for an empty border: an unmatched type keeps the icon's sprite,
    // while a bare category removes it.
    bool keepBorder = true;
    if (category == "complex") {
        icon.SetMask(MaskComplex);
        if (type == "buff") border = BorderComplexBuff;
        if (type == "debuff") border = BorderComplexDebuff;
    } else if (category == "talent") {
        icon.SetMask(nullptr);
        // Talents ignore the type and share the border of simple "tactic" effects.
        border = BorderTactic;
    } else if (category == "simple" || other == OtherCategory::AsSimple) {
        // Clearing the mask matters when the icon showed a complex effect before.
        icon.SetMask(nullptr);
        if (type == "buff") border = BorderBuff;
        if (type == "debuff") border = BorderDebuff;
        if (type == "tactic") border = BorderTactic;
    } else {
        icon.SetMask(nullptr);
        keepBorder = false;
    }
    engine::Image* image = icon.BorderImage();
    if (!image) return;
    // A chosen border that has no sprite assigned counts as unmatched, so the old one stays.
    if (border)
        image->SetSprite(std::move(border));
    else if (!keepBorder)
        image->SetSprite(nullptr);
}

void EffectIconLook::Visit(engine::Visitor& visitor) {
    visitor.Field("_border_buff", BorderBuff);
    visitor.Field("_border_debuff", BorderDebuff);
    visitor.Field("_border_tactic", BorderTactic);
    visitor.Field("_border_complex_buff", BorderComplexBuff);
    visitor.Field("_border_complex_debuff", BorderComplexDebuff);
    visitor.Field("_mask_complex", MaskComplex);
}
