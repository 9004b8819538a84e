/*
 * Compares ComponentCast::As with dynamic_cast over a mixed set of components, for interfaces,
 * base classes and concrete types. The components are built first, two of each kind, and then all
 * are asked twice, so answers are checked both when first worked out and when repeated.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/ComponentCast.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/ILayoutController.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/TestHost.h"

namespace engine {
namespace {

using ComponentCastTest = testing::EngineTest;

// Whatever the cast remembers, it answers as dynamic_cast does, for every object of a type.
TEST_F(ComponentCastTest, AnswersAsDynamicCastForEveryObjectOfAType) {
    std::vector<Component*> components;
    // A second object of each type shows that a remembered answer is applied to the object asked
    // about, not handed back as the first object's pointer.
    for (int copy = 0; copy < 2; ++copy) {
        GameObject* object = GameObject::Create("Widget");
        components.push_back(object->AddComponent<RectTransform>());
        components.push_back(object->AddComponent<Image>());
        components.push_back(object->AddComponent<LayoutElement>());
        components.push_back(object->AddComponent<HorizontalLayoutGroup>());
        components.push_back(object->AddComponent<ContentSizeFitter>());
        components.push_back(GameObject::Create("Label")->AddComponent<Text>());
        // An object without UI components adds a case that the layout interfaces should not match.
        components.push_back(GameObject::Create("Plain")->transform());
    }
    for (int round = 0; round < 2; ++round) {
        for (Component* c : components) {
            // Comparing addresses also covers the pointer shift that a cast to an interface can
            // need when a class has several bases.
            EXPECT_EQ(ComponentCast::As<ILayoutElement>(c), dynamic_cast<ILayoutElement*>(c));
            EXPECT_EQ(ComponentCast::As<ILayoutController>(c), dynamic_cast<ILayoutController*>(c));
            EXPECT_EQ(ComponentCast::As<Behaviour>(c), dynamic_cast<Behaviour*>(c));
            EXPECT_EQ(ComponentCast::As<RectTransform>(c), dynamic_cast<RectTransform*>(c));
            // Goes through a pointer to const, whose result must be const as well.
            const Component* constant = c;
            EXPECT_EQ(ComponentCast::As<Graphic>(constant), dynamic_cast<const Graphic*>(constant));
        }
    }
    // The cast gives the null a component type, from which As can deduce its source.
    EXPECT_EQ(ComponentCast::As<Image>(static_cast<Component*>(nullptr)), nullptr);
}

}  // namespace
}  // namespace engine
