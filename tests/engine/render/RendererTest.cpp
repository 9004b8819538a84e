/*
 * Checks how renderers hand out materials, work out world bounds and take layers. A renderer first
 * points at a material it may share with others; asking for material() or materials() swaps in
 * copies of its own, and from then on the shared getters return those copies as well. The tests
 * build objects through the fixture's Make, attach a renderer and compare pointers and colours on
 * both sides of that swap. The bounds and layer tests use no material at all.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/math/MathAssertions.h"
#include "engine/math/SpatialTest.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderLayers.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine {
namespace {

using engine::testing::Near;

class RendererTest : public engine::testing::SpatialTest {
protected:
    // Owned by the fixture and lent to renderers as a raw pointer, so it outlives the body of each
    // test.
    std::unique_ptr<Material> _shared = std::make_unique<Material>(Shader::Find("Standard"));
};

TEST_F(RendererTest, OwnMaterialIsACopyMadeOnce) {
    auto* a = Make("a")->AddComponent<MeshRenderer>();
    auto* b = Make("b")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(_shared.get());
    b->SetSharedMaterial(_shared.get());
    _shared->SetName("Skin");

    // The copy takes its name at this call, which is why the name is set first: "Skin" becomes
    // "Skin (Instance)". Asking again must give the same pointer, or the colour set on the copy
    // would be lost.
    Material* own = a->material();
    ASSERT_NE(nullptr, own);
    EXPECT_NE(_shared.get(), own);
    EXPECT_EQ("Skin (Instance)", own->name());
    EXPECT_EQ(own, a->material());
    EXPECT_EQ(own, a->sharedMaterial());
    own->SetColor(Color::red);
    EXPECT_EQ(Color::white, _shared->color());
    EXPECT_EQ(Color::white, b->sharedMaterial()->color());

    // Changing the shared material changes every renderer still using it.
    _shared->SetColor(Color::blue);
    EXPECT_EQ(Color::blue, b->sharedMaterial()->color());
    EXPECT_EQ(Color::red, a->material()->color());

    // Setting a shared material again drops the copy.
    a->SetSharedMaterial(_shared.get());
    EXPECT_EQ(_shared.get(), a->sharedMaterial());
    EXPECT_NE(own, a->material());
}

TEST_F(RendererTest, MaterialSlots) {
    auto* r = Make("r")->AddComponent<SkinnedMeshRenderer>();
    EXPECT_EQ(nullptr, r->material());
    EXPECT_TRUE(r->materials().empty());

    Material second(Shader::Find("Unlit/Texture"));
    // A null slot stays null and keeps its place, so the indices of the copies match the indices
    // given here.
    r->SetSharedMaterials({_shared.get(), &second, nullptr});
    const auto own = r->materials();
    ASSERT_EQ(3u, own.size());
    EXPECT_NE(_shared.get(), own[0]);
    EXPECT_NE(&second, own[1]);
    EXPECT_EQ(second.shader(), own[1]->shader());
    EXPECT_EQ(nullptr, own[2]);
    EXPECT_EQ(own, r->sharedMaterials());
    EXPECT_EQ(own, r->materials());
}

TEST_F(RendererTest, ACloneMakesItsOwnCopyToo) {
    auto* original = Make("model")->AddComponent<MeshRenderer>();
    original->SetSharedMaterial(_shared.get());
    original->material()->SetColor(Color::green);

    GameObject* copyObject = Object::Instantiate(original->gameObject());
    auto* copy = copyObject->GetComponent<MeshRenderer>();
    ASSERT_NE(nullptr, copy);
    // The clone starts with what the original showed...
    EXPECT_EQ(Color::green, copy->sharedMaterial()->color());
    // ...and keeps it when the original goes.
    Object::Destroy(original->gameObject());
    // Lets a frame pass after Destroy, so that the clone is checked with the original's
    // destruction behind it.
    RunFrames(1);
    ASSERT_NE(nullptr, copy->sharedMaterial());
    Material* own = copy->material();
    own->SetColor(Color::yellow);
    EXPECT_EQ(Color::yellow, copy->material()->color());
    EXPECT_EQ(Color::white, _shared->color());
}

TEST_F(RendererTest, WorldBoundsFollowTheTransform) {
    const struct {
        const char* name;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
        // Built from a centre and a full size, whereas the expected extents below are half sizes.
        Bounds local;
        Vector3 center;
        Vector3 extents;
    } cases[] = {
        {"no mesh box is a point",
         {1, 2, 3},
         Quaternion::identity,
         Vector3::one,
         Bounds(),
         {1, 2, 3},
         {0, 0, 0}},
        {"moved and scaled",
         {10, 0, 0},
         Quaternion::identity,
         {2, 2, 2},
         Bounds({0, 1, 0}, {1, 2, 1}),
         {10, 2, 0},
         {1, 2, 1}},
        {"turned a quarter",
         Vector3::zero,
         Quaternion::Euler(0, 90, 0),
         Vector3::one,
         Bounds(Vector3::zero, {4, 1, 2}),
         {0, 0, 0},
         {1, 0.5f, 2}},
        {"turned an eighth",
         Vector3::zero,
         Quaternion::Euler(0, 45, 0),
         Vector3::one,
         Bounds(Vector3::zero, {2, 2, 2}),
         {0, 0, 0},
         {1.4142135f, 1, 1.4142135f}},
    };
    // In the moved case the centre's y is 0 + 2 * 1 = 2, and the size {1, 2, 1} is halved, then
    // doubled by the scale. A quarter turn about y swaps the x and z extents 2 and 1. An eighth
    // turn widens the enclosing box to cos 45 + sin 45 = 1.4142 along x and z.
    for (const auto& c : cases) {
        auto* r = Make(c.name, c.position, c.rotation, c.scale)->AddComponent<MeshRenderer>();
        r->SetLocalBounds(c.local);
        EXPECT_TRUE(Near(c.center, r->bounds().center)) << c.name;
        EXPECT_TRUE(Near(c.extents, r->bounds().extents)) << c.name;
    }
}

TEST_F(RendererTest, LayersSetOnAWholeTree) {
    GameObject* root = Make("stage");
    GameObject* child = GameObject::Create("model", root->transform());
    GameObject* hidden = GameObject::Create("effect", child->transform());
    // Inactive objects must get the layer too; a walk over active ones alone would leave this one
    // behind.
    hidden->SetActive(false);
    GameObject* sibling = GameObject::Create("light", root->transform());
    GameObject* outside = Make("outside");

    RenderLayers::SetRecursively(root, 9);
    for (GameObject* o : {root, child, hidden, sibling}) EXPECT_EQ(9, o->layer()) << o->name();
    EXPECT_EQ(0, outside->layer());
    // A null root is accepted: the test passes as long as this call returns.
    RenderLayers::SetRecursively(nullptr, 3);
}

}  // namespace
}  // namespace engine
