/*
 * Registers the spatial component types in the global registry, then adds three of them to an
 * object by their content names. A dynamic_cast confirms the class of each result, and asking for
 * its name must lead back to the name used to add it. Three further names are checked for presence
 * alone.
 */
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/camera/SpatialComponentTypes.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "support/TestHost.h"

namespace engine {
namespace {

using SpatialComponentTypesTest = engine::testing::EngineTest;

TEST_F(SpatialComponentTypesTest, ContentAddsThemByName) {
    SpatialComponentTypes::Register(ComponentTypes::Global());
    GameObject* object = GameObject::Create("model");
    const struct {
        const char* name;
        // Lambdas without captures convert to plain function pointers, so each row can carry its
        // own cast in one table.
        bool (*isRightType)(Component*);
    } cases[] = {
        {"Camera", [](Component* c) { return dynamic_cast<Camera*>(c) != nullptr; }},
        {"CapsuleCollider", [](Component* c) { return dynamic_cast<CapsuleCollider*>(c) != nullptr; }},
        {"SkinnedMeshRenderer",
         [](Component* c) { return dynamic_cast<SkinnedMeshRenderer*>(c) != nullptr; }},
    };
    for (const auto& c : cases) {
        Component* added = ComponentTypes::Global().Add(*object, c.name);
        EXPECT_TRUE(c.isRightType(added)) << c.name;
        EXPECT_EQ(c.name, ComponentTypes::Global().NameOf(*added));
    }
    EXPECT_TRUE(ComponentTypes::Global().Contains("BoxCollider"));
    EXPECT_TRUE(ComponentTypes::Global().Contains("SphereCollider"));
    EXPECT_TRUE(ComponentTypes::Global().Contains("MeshRenderer"));
}

}  // namespace
}  // namespace engine
