/*
 * Checks how Ref handles, AddTo subscriptions and the hierarchy react to Object::Destroy.
 * Destruction takes effect within the call: handles read null, tied subscriptions end and the
 * parent loses the child, while the memory is freed only when a frame runs. Several tests rely on
 * that gap and still use the raw pointer after Destroy, which holds only until the next RunFrames.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/MissingReferenceException.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "rx/Disposable.h"
#include "rx/Event.h"
#include "support/TestHost.h"

namespace engine::testing {
namespace {

class Plain : public MonoBehaviour {
public:
    int value = 7;
};

using RefTest = EngineTest;

TEST_F(RefTest, HandlesReadNullFromTheDestroyOnwardsAndThrowWhenReachedThrough) {
    auto* object = GameObject::Create("A");
    auto* plain = object->AddComponent<Plain>();
    Ref<GameObject> objectRef = object;
    Ref<Plain> componentRef = plain;
    // A handle converts to a base type implicitly, while going back down takes As.
    Ref<MonoBehaviour> baseRef = componentRef;
    Ref<Transform> transformRef = object->transform();
    ASSERT_EQ(componentRef->value, 7);
    ASSERT_EQ(baseRef.As<Plain>(), componentRef);

    Object::Destroy(object);
    for (bool alive : {static_cast<bool>(objectRef), static_cast<bool>(componentRef),
                       static_cast<bool>(baseRef), static_cast<bool>(transformRef)})
        EXPECT_FALSE(alive);
    EXPECT_TRUE(componentRef == nullptr);
    // Reaching through a dead handle throws even though the component's memory still exists at
    // this point.
    EXPECT_THROW((void)componentRef->value, MissingReferenceException);

    RunFrames(1);  // freed now; the handles stay safe
    EXPECT_EQ(objectRef.Get(), nullptr);
    // An empty handle equals one whose target was destroyed, as both read null.
    EXPECT_EQ(Ref<Plain>(), componentRef);
}

TEST_F(RefTest, DestroyedObjectLeavesItsParentAtOnce) {
    auto* parent = GameObject::Create("P");
    auto* first = GameObject::Create("First", parent->transform());
    GameObject::Create("Second", parent->transform());
    // No frame runs before the checks, so the child count and sibling indexes must already be
    // updated when Destroy returns.
    Object::Destroy(first);
    ASSERT_EQ(parent->transform()->childCount(), 1);
    EXPECT_EQ(parent->transform()->GetChild(0)->gameObject()->name(), "Second");
    EXPECT_EQ(parent->transform()->GetChild(0)->GetSiblingIndex(), 0);
}

TEST_F(RefTest, SubscriptionsTiedToAnObjectEndWithIt) {
    rx::Event<int> event;
    int componentCalls = 0;
    int objectCalls = 0;
    auto* object = GameObject::Create("A");
    auto* plain = object->AddComponent<Plain>();
    // One subscription is tied to the component and one to its object; destroying the object has
    // to end both.
    rx::AddTo(event.Add([&](int) { ++componentCalls; }), *plain);
    rx::AddTo(event.Add([&](int) { ++objectCalls; }), *object);
    event.Raise(1);

    Object::Destroy(object);
    event.Raise(2);
    EXPECT_EQ(componentCalls, 1);
    EXPECT_EQ(objectCalls, 1);
    // The handlers are removed from the event, not merely skipped when it is raised.
    EXPECT_EQ(event.HandlerCount(), 0);

    bool disposedAtOnce = false;
    // Tying something to an owner already destroyed disposes it immediately, as no later
    // destruction would come to do it. `plain` can still be dereferenced because no frame has run
    // since the Destroy.
    rx::AddTo(rx::Disposable::Create([&] { disposedAtOnce = true; }), *plain);
    EXPECT_TRUE(disposedAtOnce);
}

TEST_F(RefTest, DestroyingOnlyTheComponentEndsOnlyItsSubscriptions) {
    auto* object = GameObject::Create("A");
    auto* plain = object->AddComponent<Plain>();
    auto onComponent = rx::AddTo(rx::Disposable::Create([] {}), *plain);
    auto onObject = rx::AddTo(rx::Disposable::Create([] {}), *object);
    // Ends the component alone; its object lives on and keeps its own subscription.
    Object::Destroy(plain);
    EXPECT_TRUE(onComponent.IsDisposed());
    EXPECT_FALSE(onObject.IsDisposed());
    EXPECT_EQ(object->GetComponent<Plain>(), nullptr);
}

TEST_F(RefTest, DelayedDestroyWaitsForScaledTime) {
    Ref<GameObject> object = GameObject::Create("A");
    Object::Destroy(object.Get(), 0.5);
    // Stops just short of the 0.5 delay, where the object must still be alive; the next frame
    // carries the clock past it.
    RunFor({0.49});
    EXPECT_TRUE(object);
    RunFrames(1);
    EXPECT_FALSE(object);
}

TEST_F(RefTest, TransformAndPrefabsRefuseDestruction) {
    auto* object = GameObject::Create("A");
    // A refused destruction is logged rather than thrown, and the target stays alive. The same
    // holds for the prefab below, which is an asset and not an object in a scene.
    Object::Destroy(object->transform());
    EXPECT_TRUE(object->transform()->IsAlive());
    EXPECT_TRUE(HasLog("Can't destroy Transform component"));

    Resources::RegisterPrefab("Things/Box", [](GameObject&) {});
    GameObject* prefab = Resources::Load<GameObject>("Things/Box");
    ASSERT_NE(prefab, nullptr);
    Object::Destroy(prefab);
    EXPECT_TRUE(prefab->IsAlive());
    EXPECT_TRUE(HasLog("Destroying assets is not permitted"));
}

}  // namespace
}  // namespace engine::testing
