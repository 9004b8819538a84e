/*
 * Marks one control for a tutorial step by placing an image with the control's own sprite inside
 * it. _DoAdditionalThingsPre finds the control by path, swaps in a copy below the shop window if
 * the Element names one, and passes the result to MakeBackdrop. OnDisable destroys whatever was
 * made. A control or window that cannot be found ends the step through EndStepForMissing.
 */
#include "tutorial/steps/BackdropTutorial.h"

#include <string>

#include "engine/core/Transform.h"
#include "engine/core/Visitor.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tutorial/steps/TutorCopy.h"

void BackdropTutorial::Visit(engine::Visitor& visitor) {
    ParticleTutorial::Visit(visitor);
    visitor.Reference("EmptyBackdropTemplate", _emptyBackdropTemplate);
}

void BackdropTutorial::_DoAdditionalThingsPre() {
    engine::GameObject* element = engine::GameObject::Find(_element.Path);
    if (!element) return EndStepForMissing(_element.Path);
    if (_element.CopyName) {
        engine::GameObject* window = engine::GameObject::Find(SHOP_WINDOW_PATH);
        if (!window) return EndStepForMissing(SHOP_WINDOW_PATH);
        // From here on element is the copy, so the backdrop goes into the copy and the real
        // control stays unchanged.
        element = _element.Placed ? TutorCopy::PlacedAt(element, window->transform(), _element.CopyName)
                                  : TutorCopy::KeepingPlace(element, window->transform(), _element.CopyName);
        _copy = engine::Ref<engine::GameObject>(element);
        if (!element) return;
        if (auto* image = element->GetComponent<engine::Image>()) image->SetNativeSize();
    }
    _backdrop = engine::Ref<engine::GameObject>(MakeBackdrop(element));
}

engine::GameObject* BackdropTutorial::MakeBackdrop(engine::GameObject* element) const {
    const auto* shown = element->GetComponent<engine::Image>();
    const engine::GameObject* backdropTemplate = _emptyBackdropTemplate.Get();
    if (!shown || !backdropTemplate) return nullptr;
    engine::GameObject* backdrop = engine::Object::Instantiate(backdropTemplate, element->transform());
    if (!backdrop) return nullptr;
    backdrop->SetName(BACKDROP_NAME);
    backdrop->transform()->SetAsFirstSibling();
    // The instance brings the template's scale and position along. Both are reset so that the
    // backdrop sits at its anchor in the element.
    backdrop->transform()->SetLocalScale(engine::Vector3::one);
    if (auto* rect = backdrop->GetComponent<engine::RectTransform>())
        rect->SetAnchoredPosition(engine::Vector2::zero);
    auto* image = backdrop->GetComponent<engine::Image>();
    // The template may come without an image, in which case one is added to carry the sprite.
    if (!image) image = backdrop->AddComponent<engine::Image>();
    if (image) {
        image->SetSprite(shown->sprite());
        image->SetNativeSize();
    }
    return backdrop;
}

void BackdropTutorial::OnDisable() {
    ParticleTutorial::OnDisable();
    // Only what this step made: another step's backdrop on the same tab stays.
    if (engine::GameObject* backdrop = _backdrop.Get()) engine::Object::Destroy(backdrop);
    // A backdrop made in a copy is a child of that copy and would go with it. One made in the real
    // control has to be destroyed by itself, hence the two separate calls.
    if (engine::GameObject* copy = _copy.Get()) engine::Object::Destroy(copy);
    _backdrop = nullptr;
    _copy = nullptr;
}
