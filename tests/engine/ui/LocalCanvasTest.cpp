#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "support/TestHost.h"

namespace engine::testing {
namespace {

using LocalCanvasTest = EngineTest;

// An element that gets its own sorted canvas for a while (a tutorial lifting a control
// above a splash) and gives it back must never end up removing a canvas it did not add.
TEST_F(LocalCanvasTest, AnObjectCarriesOneCanvasAtMost) {
    Canvas* root = MakeCanvas("Root");
    root->SetSortingOrder(5);
    GameObject* element = MakeRect("Element", root->transform(), {{0, 0}, {10, 10}})->gameObject();

    Canvas* local = element->AddComponent<Canvas>();
    ASSERT_NE(local, nullptr);
    local->SetOverrideSorting(true);
    local->SetSortingOrder(root->sortingOrder() + 1);

    EXPECT_EQ(element->AddComponent<Canvas>(), nullptr);
    EXPECT_EQ(root->gameObject()->AddComponent<Canvas>(), nullptr);
    EXPECT_TRUE(HasLog("Can't add another engine::Canvas to 'Element'"));
    EXPECT_EQ(element->GetComponents<Canvas>().size(), 1u);
    EXPECT_EQ(element->GetComponent<Canvas>()->sortingOrder(), 6);

    Object::Destroy(local);
    EXPECT_EQ(element->GetComponent<Canvas>(), nullptr) << "gone at once";
    EXPECT_NE(element->AddComponent<Canvas>(), nullptr) << "and can be added again";

    GameObject* copy = Object::Instantiate(element, root->transform());
    EXPECT_EQ(copy->GetComponents<Canvas>().size(), 1u);
    EXPECT_NE(element->AddComponent<GraphicRaycaster>(), nullptr);
    EXPECT_NE(element->AddComponent<GraphicRaycaster>(), nullptr) << "other kinds are not limited";
}

}  // namespace
}  // namespace engine::testing
