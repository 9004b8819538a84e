/*
 * Checks what Object::Instantiate copies, what it redirects and when the copy wakes. The two
 * component types below list their fields in Visit, and that list decides what a copy receives.
 * The tests build a small tree, copy it and compare the copy with the original, covering
 * references, settings, placement, transform subtypes and prefabs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/core/Visitor.h"
#include "support/TestHost.h"

namespace engine::testing {
namespace {

// Holds one field for each kind of visitor call used here: single references, a list of references
// and plain values.
class Linker : public MonoBehaviour {
public:
    Ref<GameObject> target;
    Ref<Linker> peer;
    std::vector<Ref<Transform>> list;
    int number = 0;
    std::string label;
    // Not listed in Visit, so a copy starts with the default 0 even when the original holds 9.
    int notVisited = 0;
    // Stays at -1 until Awake runs, then tells which number Awake found.
    int awakeSawNumber = -1;

    // The base call comes first; an override without it would skip whatever the base class visits.
    void Visit(Visitor& visitor) override {
        MonoBehaviour::Visit(visitor);
        visitor.Reference("target", target);
        visitor.Reference("peer", peer);
        visitor.References("list", list);
        visitor.Field("number", number);
        visitor.Field("label", label);
    }

protected:
    void Awake() override { awakeSawNumber = number; }
};

class WideTransform : public Transform {
public:
    float width = 0;
    void Visit(Visitor& visitor) override {
        Transform::Visit(visitor);
        visitor.Field("width", width);
    }
};

using InstantiateTest = EngineTest;

TEST_F(InstantiateTest, ReferencesIntoTheTreeFollowTheCopyAndOthersStay) {
    auto* outside = GameObject::Create("Outside");
    auto* root = GameObject::Create("Root");
    auto* child = GameObject::Create("Child", root->transform());
    auto* rootLinker = root->AddComponent<Linker>();
    auto* childLinker = child->AddComponent<Linker>();
    rootLinker->target = child;
    rootLinker->peer = childLinker;
    // Mixes the four situations: a transform below the root, one outside the tree, the root itself
    // and null. In the copy the first and third have to point at their copies, while the others
    // stay as they are.
    rootLinker->list = {child->transform(), outside->transform(), root->transform(), nullptr};
    childLinker->target = outside;
    // The two linkers refer to each other, so one of the references has to resolve to a component
    // that comes later in the tree.
    childLinker->peer = rootLinker;

    auto* copy = Object::Instantiate(root);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->transform()->childCount(), 1);
    auto* copiedChild = copy->transform()->GetChild(0)->gameObject();
    auto* copiedRoot = copy->GetComponent<Linker>();
    auto* copiedChildLinker = copiedChild->GetComponent<Linker>();

    // Only the root's name gets the suffix; the child keeps its own.
    EXPECT_EQ(copy->name(), "Root(Clone)");
    EXPECT_EQ(copiedChild->name(), "Child");
    EXPECT_EQ(copiedRoot->target.Get(), copiedChild);
    EXPECT_EQ(copiedRoot->peer.Get(), copiedChildLinker);
    EXPECT_EQ(copiedRoot->list, (std::vector<Ref<Transform>>{copiedChild->transform(), outside->transform(),
                                                             copy->transform(), nullptr}));
    EXPECT_EQ(copiedChildLinker->target.Get(), outside);
    EXPECT_EQ(copiedChildLinker->peer.Get(), copiedRoot);
    // The original is untouched.
    EXPECT_EQ(rootLinker->target.Get(), child);
}

TEST_F(InstantiateTest, CopiesVisitedSettingsAndObjectStateBeforeAwake) {
    auto* root = GameObject::Create("Root");
    // Switched off before the linker is added, so nothing wakes yet. The copy takes over the
    // inactive state, which holds back its Awake until it is activated below.
    root->SetActive(false);
    root->SetTag("Enemy");
    root->SetLayer(5);
    root->transform()->SetLocalPosition({1, 2, 3});
    root->transform()->SetLocalScale({2, 2, 2});
    auto* linker = root->AddComponent<Linker>();
    linker->number = 42;
    linker->label = "hello";
    linker->notVisited = 9;
    linker->SetEnabled(false);

    auto* copy = Object::Instantiate(root);
    auto* copied = copy->GetComponent<Linker>();
    EXPECT_EQ(copied->number, 42);
    EXPECT_EQ(copied->label, "hello");
    EXPECT_EQ(copied->notVisited, 0);
    EXPECT_FALSE(copied->enabled());
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(copy->tag(), "Enemy");
    EXPECT_EQ(copy->layer(), 5);
    EXPECT_EQ(copy->transform()->localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(copy->transform()->localScale(), Vector3(2, 2, 2));

    copy->SetActive(true);
    // Awake runs on activation although the copied behaviour is disabled, and it finds the copied
    // number.
    EXPECT_EQ(copied->awakeSawNumber, 42);
}

TEST_F(InstantiateTest, PlacementUnderAParentAndInTheWorld) {
    auto* holder = GameObject::Create("Holder");
    holder->transform()->SetPosition({10, 0, 0});
    auto* original = GameObject::Create("Original");
    original->transform()->SetPosition({1, 0, 0});

    auto* local = Object::Instantiate(original, holder->transform());
    auto* world = Object::Instantiate(original, holder->transform(), true);
    auto* placed = Object::Instantiate(original, Vector3(0, 5, 0), Quaternion::identity);

    EXPECT_EQ(local->transform()->parent(), holder->transform());
    // Without the flag the local position (1, 0, 0) is kept under a holder at x = 10, giving 11.
    // With the flag the world position is kept, so x stays 1.
    EXPECT_EQ(local->transform()->position(), Vector3(11, 0, 0));
    EXPECT_EQ(world->transform()->position(), Vector3(1, 0, 0));
    EXPECT_EQ(placed->transform()->position(), Vector3(0, 5, 0));
    EXPECT_EQ(placed->scene(), original->scene());
}

TEST_F(InstantiateTest, ATransformSubtypeIsCopiedAsItself) {
    auto* root = GameObject::Create("Panel");
    auto* wide = root->AddComponent<WideTransform>();
    wide->width = 300;
    // Adding the subtype makes it the object's transform, which the cast on the copy relies on.
    ASSERT_EQ(root->transform(), wide);
    auto* copy = Object::Instantiate(root);
    auto* copied = dynamic_cast<WideTransform*>(copy->transform());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->width, 300);
}

TEST_F(InstantiateTest, PrefabsStayAsleepAndTheirCopiesWake) {
    Resources::RegisterPrefab("Units/Scout", [](GameObject& root) {
        root.AddComponent<Linker>()->number = 3;
        GameObject::Create("Eye", root.transform())->AddComponent<Linker>();
    });
    auto* prefab = Resources::Load<Linker>("Units/Scout");
    ASSERT_NE(prefab, nullptr);
    // Still -1: neither building nor loading the prefab ran Awake.
    EXPECT_EQ(prefab->awakeSawNumber, -1);
    EXPECT_EQ(Resources::Load<GameObject>("Units/Scout"), prefab->gameObject());
    // Prefabs stay out of searches, even with the flag set.
    EXPECT_EQ(Object::FindObjectOfType<Linker>(true), nullptr);

    // Copying through a component copies its whole object and returns the matching component of
    // the copy.
    auto* copy = Object::Instantiate(prefab);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->awakeSawNumber, 3);
    EXPECT_EQ(copy->name(), "Scout(Clone)");
    // The two are the copied root and its "Eye" child; the prefab's own two linkers are not
    // counted.
    EXPECT_EQ(Object::FindObjectsOfType<Linker>().size(), 2u);
    EXPECT_EQ(Resources::Load<GameObject>("Units/Missing"), nullptr);
}

}  // namespace
}  // namespace engine::testing
