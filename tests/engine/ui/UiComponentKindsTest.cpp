/*
 * Checks that a component is sorted into a kind by its real type, although it is passed as a plain
 * Component. Components are put on a few objects, and the same table is asked twice so that first
 * and repeated answers are both covered.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponentKinds.h"
#include "support/TestHost.h"

namespace engine {
namespace {

// A type the classifier cannot know by name; it has to count as a Graphic through its base class.
class BadgeImage : public Image {};

using UiComponentKindsTest = testing::EngineTest;

TEST_F(UiComponentKindsTest, KindsFollowTheDynamicTypeEveryTimeItIsAsked) {
    GameObject* plain = GameObject::Create("Plain");
    GameObject* widget = GameObject::Create("Widget");
    widget->AddComponent<RectTransform>();
    // Braced initialisers run in order, so widget gains its components from top to bottom. Its
    // transform is a RectTransform because one was added before, while plain keeps an ordinary
    // transform, which is Other.
    const struct {
        const Component* component;
        UiComponentKind kind;
    } cases[] = {
        {plain->transform(), UiComponentKind::Other},
        {widget->transform(), UiComponentKind::RectTransform},
        {widget->AddComponent<Image>(), UiComponentKind::Graphic},
        {GameObject::Create("Label")->AddComponent<Text>(), UiComponentKind::Graphic},
        {GameObject::Create("Badge")->AddComponent<BadgeImage>(), UiComponentKind::Graphic},
        {widget->AddComponent<LayoutElement>(), UiComponentKind::Other},
        {GameObject::Create("Canvas")->AddComponent<Canvas>(), UiComponentKind::Canvas},
        {widget->AddComponent<CanvasGroup>(), UiComponentKind::CanvasGroup},
    };
    for (int round = 0; round < 2; ++round) {  // the second round answers from what was learnt
        for (const auto& c : cases)
            EXPECT_EQ(UiComponentKinds::Of(*c.component), c.kind) << c.component->name();
    }
}

}  // namespace
}  // namespace engine
