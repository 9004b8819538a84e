/*
 * Clones the daily group beside the original, takes the clone out of the layout and gives it the
 * original's badge state. OnDisable destroys the clone again.
 */
#include "tutorial/steps/DailyGroupTutorial.h"

#include "engine/ui/LayoutElement.h"
#include "tutorial/steps/TutorCopy.h"
#include "ui/windows/CanvasFinder.h"

void DailyGroupTutorial::_DoAdditionalThingsPre() {
    engine::Canvas* canvas = CanvasFinder::DefaultCanvas();
    engine::Transform* group = canvas ? canvas->transform()->Find(DUBLICATE_PATH) : nullptr;
    if (!group) return EndStepForMissing(DUBLICATE_PATH);
    // The canvas cannot be null here, since the group was found through it. This parent is the
    // group's own, so the copy becomes its sibling.
    engine::Transform* parent = canvas->transform()->Find(PARENT_PATH);
    if (!parent) return EndStepForMissing(PARENT_PATH);
    engine::GameObject* copy = TutorCopy::KeepingPlace(group->gameObject(), parent, COPY_NAME);
    _dublicate = engine::Ref<engine::GameObject>(copy);
    if (!copy) return;
    auto* layout = copy->GetComponent<engine::LayoutElement>();
    if (!layout) layout = copy->AddComponent<engine::LayoutElement>();
    if (layout) layout->SetIgnoreLayout(true);
    // GetChild(0) needs at least one child; a group without any is left as it is.
    if (copy->transform()->childCount() > 0)
        copy->transform()->GetChild(0)->gameObject()->SetName(FIRST_CHILD_NAME);
    TutorCopy::CopyBadge(group->gameObject(), copy);
}

void DailyGroupTutorial::OnDisable() {
    ParticleTutorial::OnDisable();
    if (engine::GameObject* copy = _dublicate.Get()) engine::Object::Destroy(copy);
    _dublicate = nullptr;
}
