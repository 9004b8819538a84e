/*
 * Checks how objects and components are found, ordered, reparented and sent messages. SetUp builds
 * the small tree drawn above QueryTest before each test, with one inactive branch and two objects
 * of the same name, so that a query has something to skip and something to confuse. The expected
 * counts and orders follow from that tree; a change to SetUp therefore shifts the numbers in
 * several tests. Some tests add objects of their own, which the next test does not see.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Transform.h"
#include "support/TestHost.h"

namespace engine::testing {
namespace {

class Marker : public MonoBehaviour {};
// Derives from Marker so that a query for Marker must also match a subclass.
class Special : public Marker {};

// Records each OnHit as the receiver's name and the number sent, such as "Kid:4", so a test can
// tell who heard which message.
class Listener : public MonoBehaviour {
public:
    std::vector<std::string> heard;
    Listener() {
        RegisterMessage("OnHit", [this](const std::any& argument) {
            // The argument must hold exactly an int; any_cast throws std::bad_any_cast for any
            // other type.
            heard.push_back(name() + ":" + std::to_string(std::any_cast<int>(argument)));
        });
    }
};

// Root
//   A (Marker)
//     A1 (Special, inactive)
//   B (tag "Enemy")
//     Shared
// Other
//   Shared (tag "Enemy", Marker)
class QueryTest : public EngineTest {
public:
    // Public because the case lambdas below reach these through a QueryTest&; protected members
    // would be accessible there only through the derived test class. The Shared under B has no
    // pointer and is reached as B's first child.
    GameObject *root, *a, *a1, *b, *other, *otherShared;

protected:
    void SetUp() override {
        EngineTest::SetUp();
        root = GameObject::Create("Root");
        a = GameObject::Create("A", root->transform());
        a->AddComponent<Marker>();
        a1 = GameObject::Create("A1", a->transform());
        a1->AddComponent<Special>();
        a1->SetActive(false);
        b = GameObject::Create("B", root->transform());
        b->SetTag("Enemy");
        GameObject::Create("Shared", b->transform());
        other = GameObject::Create("Other");
        otherShared = GameObject::Create("Shared", other->transform());
        otherShared->SetTag("Enemy");
        otherShared->AddComponent<Marker>();
    }
};

TEST_F(QueryTest, FindsByNameAndPathAmongActiveObjects) {
    struct Case {
        const char* query;
        std::function<GameObject*(QueryTest&)> expected;
    };
    // A path without a leading slash may start below a root, as B/Shared does, whereas a leading
    // slash ties the first name to a root: /Shared finds nothing because both Shared objects have
    // parents. A1 exists but is inactive, so it is not found either.
    const Case cases[] = {
        {"A", [](QueryTest& t) { return t.a; }},
        {"A1", [](QueryTest&) { return nullptr; }},
        {"Root/B/Shared", [](QueryTest& t) { return t.b->transform()->GetChild(0)->gameObject(); }},
        {"Other/Shared", [](QueryTest& t) { return t.otherShared; }},
        {"/Shared", [](QueryTest&) { return nullptr; }},
        {"/Other/Shared", [](QueryTest& t) { return t.otherShared; }},
        {"B/Shared", [](QueryTest& t) { return t.b->transform()->GetChild(0)->gameObject(); }},
        {"Missing", [](QueryTest&) { return nullptr; }},
        {"", [](QueryTest&) { return nullptr; }},
    };
    for (const auto& c : cases) EXPECT_EQ(GameObject::Find(c.query), c.expected(*this)) << c.query;
    EXPECT_EQ(GameObject::FindWithTag("Enemy"), b);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy"), (std::vector<GameObject*>{b, otherShared}));
    EXPECT_EQ(root->transform()->Find("A/A1"), a1->transform())
        << "a transform path includes inactive objects";
    EXPECT_EQ(root->transform()->Find("A/Nope"), nullptr);
}

TEST_F(QueryTest, FindsComponentsByTypeWithAndWithoutInactive) {
    // Only A's Marker counts at first; including inactive objects adds the Special on A1. The
    // Marker under Other lies outside this root.
    EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 2u);
    EXPECT_EQ(root->GetComponentInChildren<Special>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Special>(true), a1->GetComponent<Special>());
    EXPECT_EQ(a1->GetComponentInParent<Marker>(true), a1->GetComponent<Special>()) << "itself first";
    // The Special on A1 itself and the Marker on A make two.
    EXPECT_EQ(a1->GetComponentsInParent<Marker>(true).size(), 2u);
    EXPECT_EQ(a1->GetComponentInParent<Marker>(), a->GetComponent<Marker>())
        << "inactive objects are skipped";
    // The whole scene adds the Marker under Other: two active ones, three with A1's Special.
    EXPECT_EQ(Object::FindObjectsOfType<Marker>().size(), 2u);
    EXPECT_EQ(Object::FindObjectsOfType<Marker>(true).size(), 3u);
    EXPECT_EQ(Object::FindObjectOfType<Special>(), nullptr);
    EXPECT_EQ(a->GetComponent<Transform>(), a->transform());
    // The Transform counts as a component beside the Marker.
    EXPECT_EQ(a->GetComponents<Component>().size(), 2u);
}

TEST_F(QueryTest, SiblingOrderAndReparenting) {
    auto* c = GameObject::Create("C", root->transform());
    auto names = [&] {
        std::string out;
        for (int i = 0; i < root->transform()->childCount(); ++i)
            out += root->transform()->GetChild(i)->name();
        return out;
    };
    ASSERT_EQ(names(), "ABC");
    c->transform()->SetAsFirstSibling();
    EXPECT_EQ(names(), "CAB");
    // An index past the end is clamped to the last place, so C moves behind B.
    c->transform()->SetSiblingIndex(99);
    EXPECT_EQ(names(), "ABC");
    // The index is the place after the move: with A taken out, BC remains, and inserting at 1
    // gives BAC.
    a->transform()->SetSiblingIndex(1);
    EXPECT_EQ(names(), "BAC");
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
    EXPECT_THROW(root->transform()->GetChild(3), std::out_of_range);
    EXPECT_THROW(root->transform()->GetChild(-1), std::out_of_range);

    // A1 lies below Root, so this would close a loop in the hierarchy; the call is logged and Root
    // keeps having no parent.
    root->transform()->SetParent(a1->transform());
    EXPECT_TRUE(HasLog("child of itself"));
    EXPECT_EQ(root->transform()->parent(), nullptr);
}

TEST_F(QueryTest, SetParentKeepsWorldOrLocalValues) {
    auto* holder = GameObject::Create("Holder");
    holder->transform()->SetPosition({10, 0, 0});
    holder->transform()->SetLocalScale({2, 2, 2});
    holder->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    auto* item = GameObject::Create("Item");
    item->transform()->SetPosition({10, 0, 4});

    // Passing true keeps the world values, so the local ones must absorb the holder: under a scale
    // of 2, the item's local scale becomes 0.5 and its distance of 4 from the holder becomes 2.
    item->transform()->SetParent(holder->transform(), true);
    EXPECT_EQ(item->transform()->position(), Vector3(10, 0, 4));
    EXPECT_EQ(item->transform()->lossyScale(), Vector3(1, 1, 1));
    EXPECT_EQ(holder->transform()->InverseTransformPoint({10, 0, 4}), item->transform()->localPosition());

    // Passing false keeps the local values instead, so the item jumps: without a parent, its local
    // position is its world position.
    item->transform()->SetParent(nullptr, false);
    EXPECT_EQ(item->transform()->position(), item->transform()->localPosition());
    item->transform()->SetParent(holder->transform(), false);
    // The 0.5 from the first reparenting has survived both later moves, since neither recomputed
    // local values.
    EXPECT_EQ(item->transform()->localScale(), Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(item->scene(), holder->scene());
}

TEST_F(QueryTest, SendMessageReachesRegisteredHandlers) {
    auto* listener = a->AddComponent<Listener>();
    auto* childListener = GameObject::Create("Kid", a->transform())->AddComponent<Listener>();
    // SendMessage stays on A, BroadcastMessage also goes down to Kid, and SendMessageUpwards
    // starts at Kid itself and climbs to A. Hence A hears 3, 4 and 5, but Kid only 4 and 5.
    a->SendMessage("OnHit", 3);
    a->BroadcastMessage("OnHit", 4);
    childListener->gameObject()->SendMessageUpwards("OnHit", 5);
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"A:3", "A:4", "A:5"}));
    EXPECT_EQ(childListener->heard, (std::vector<std::string>{"Kid:4", "Kid:5"}));

    Host().ClearLog();
    a->SendMessage("OnMiss", 1);
    a->SendMessage("OnMiss", 1, SendMessageOptions::DontRequireReceiver);
    // Of the two unheard messages only the first, sent with the default option, is logged.
    EXPECT_EQ(Host().CountLog("SendMessage OnMiss has no receiver!"), 1);
    a->SetActive(false);
    a->SendMessage("OnHit", 6, SendMessageOptions::DontRequireReceiver);
    EXPECT_EQ(listener->heard.size(), 3u) << "inactive objects get no messages";
}

}  // namespace
}  // namespace engine::testing
