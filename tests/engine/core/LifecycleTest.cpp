#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Recorder.h"
#include "engine/core/Transform.h"
#include "support/TestHost.h"

namespace engine::testing {
namespace {

using Journal = std::vector<std::string>;

GameObject* Make(const char* name, GameObject* parent = nullptr) {
    return parent ? GameObject::Create(name, parent->transform()) : GameObject::Create(name);
}

struct LifecycleCase {
    const char* name;
    std::function<void(TestHost&)> act;
    Journal expected;
};

void PrintTo(const LifecycleCase& c, std::ostream* os) {
    *os << c.name;
}

class LifecycleOrder : public EngineTest, public ::testing::WithParamInterface<LifecycleCase> {
protected:
    JournalScope journal;
};

TEST_P(LifecycleOrder, CallsHooksInOrder) {
    GetParam().act(Host());
    EXPECT_EQ(Recorder::Journal(), GetParam().expected);
}

const LifecycleCase kCases[] = {
    {"CreatedActiveWakesAtOnceAndStartsBeforeFirstUpdate",
     [](TestHost& host) {
         Recorder::recordFrames = true;
         Make("A")->AddComponent<Recorder>();
         Recorder::Journal().push_back("--frame");
         host.RunFrames(2);
     },
     {"A.Awake", "A.OnEnable", "--frame", "A.Start", "A.Update@1", "A.LateUpdate@1", "A.Update@2",
      "A.LateUpdate@2"}},
    {"CreatedInactiveWaitsForActivation",
     [](TestHost& host) {
         auto* a = Make("A");
         a->SetActive(false);
         a->AddComponent<Recorder>();
         host.RunFrames(1);
         Recorder::Journal().push_back("--activate");
         a->SetActive(true);
         host.RunFrames(1);
     },
     {"--activate", "A.Awake", "A.OnEnable", "A.Start"}},
    {"DisabledBehaviourWakesButStartsOnlyWhenEnabled",
     [](TestHost& host) {
         auto* a = Make("A");
         a->SetActive(false);
         auto* r = a->AddComponent<Recorder>();
         r->SetEnabled(false);
         a->SetActive(true);
         host.RunFrames(2);
         Recorder::Journal().push_back("--enable");
         r->SetEnabled(true);
         host.RunFrames(1);
     },
     {"A.Awake", "--enable", "A.OnEnable", "A.Start"}},
    {"DeactivationAndReactivationCascadeParentFirst",
     [](TestHost& host) {
         auto* p = Make("P");
         auto* c = Make("C", p);
         p->AddComponent<Recorder>();
         c->AddComponent<Recorder>();
         host.RunFrames(1);
         Recorder::Journal().push_back("--off");
         p->SetActive(false);
         Recorder::Journal().push_back("--on");
         p->SetActive(true);
         host.RunFrames(1);
     },
     {"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable", "P.Start", "C.Start", "--off", "P.OnDisable",
      "C.OnDisable", "--on", "P.OnEnable", "C.OnEnable"}},
    {"InactiveChildStaysOffWhenParentReactivates",
     [](TestHost& host) {
         auto* p = Make("P");
         auto* c = Make("C", p);
         p->AddComponent<Recorder>();
         c->AddComponent<Recorder>();
         c->SetActive(false);
         p->SetActive(false);
         p->SetActive(true);
         host.RunFrames(1);
     },
     {"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable", "C.OnDisable", "P.OnDisable", "P.OnEnable",
      "P.Start"}},
    {"DestroyInsideUpdateStopsTheVictimAtOnce",
     [](TestHost& host) {
         Recorder::recordFrames = true;
         auto* a = Make("A")->AddComponent<Recorder>();
         auto* b = Make("B")->AddComponent<Recorder>();
         Ref<GameObject> victim = b->gameObject();
         a->onUpdate = [victim](Recorder&) { Object::Destroy(victim.Get()); };
         host.RunFrames(1);
         Recorder::Journal().push_back(victim ? "--victim alive" : "--victim gone");
         host.RunFrames(1);
     },
     {"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "A.Start", "B.Start", "A.Update@1", "B.OnDisable",
      "B.OnDestroy", "A.LateUpdate@1", "--victim gone", "A.Update@2", "A.LateUpdate@2"}},
    {"DestroyTreeDisablesAllThenDestroysAll",
     [](TestHost& host) {
         auto* p = Make("P");
         p->AddComponent<Recorder>();
         Make("C", p)->AddComponent<Recorder>();
         host.RunFrames(1);
         Recorder::Journal().clear();
         Object::Destroy(p);
     },
     {"P.OnDisable", "C.OnDisable", "P.OnDestroy", "C.OnDestroy"}},
    {"NeverAwakeMeansNoDestroyHook",
     [](TestHost& host) {
         auto* a = Make("A");
         a->SetActive(false);
         a->AddComponent<Recorder>();
         Object::Destroy(a);
         host.RunFrames(1);
     },
     {}},
    {"DestroyingOneComponentLeavesTheRest",
     [](TestHost& host) {
         Recorder::recordFrames = true;
         auto* a = Make("A");
         auto* first = a->AddComponent<Recorder>();
         a->AddComponent<Recorder>();
         host.RunFrames(1);
         Recorder::Journal().clear();
         Object::Destroy(first);
         host.RunFrames(1);
     },
     {"A.OnDisable", "A.OnDestroy", "A.Update@2", "A.LateUpdate@2"}},
    {"InstantiatedInactiveTreeWakesOnActivation",
     [](TestHost& host) {
         auto* r = Make("R");
         r->SetActive(false);
         r->AddComponent<Recorder>();
         Make("K", r)->AddComponent<Recorder>();
         auto* copy = Object::Instantiate(r);
         host.RunFrames(1);
         Recorder::Journal().push_back("--activate");
         copy->SetActive(true);
         host.RunFrames(1);
     },
     {"--activate", "R(Clone).Awake", "R(Clone).OnEnable", "K.Awake", "K.OnEnable", "R(Clone).Start",
      "K.Start"}},
    {"InstantiatedTreeWakesWholeBeforeAnyStart",
     [](TestHost& host) {
         auto* r = Make("R");
         r->SetActive(false);
         r->AddComponent<Recorder>();
         Make("K", r)->AddComponent<Recorder>();
         r->transform()->GetChild(0)->gameObject()->AddComponent<Recorder>();
         r->SetActive(true);
         host.RunFrames(1);
         Recorder::Journal().clear();
         Object::Instantiate(r);
         host.RunFrames(1);
     },
     {"R(Clone).Awake", "R(Clone).OnEnable", "K.Awake", "K.OnEnable", "K.Awake", "K.OnEnable",
      "R(Clone).Start", "K.Start", "K.Start"}},
    {"ObjectMadeInsideAwakeWakesInsideIt",
     [](TestHost& host) {
         auto* a = Make("A");
         a->SetActive(false);
         a->AddComponent<Recorder>()->onAwake = [](Recorder&) { Make("B")->AddComponent<Recorder>(); };
         a->SetActive(true);
         host.RunFrames(1);
     },
     {"A.Awake", "B.Awake", "B.OnEnable", "A.OnEnable", "B.Start", "A.Start"}},
    {"ReparentingUnderInactiveParentDisables",
     [](TestHost& host) {
         auto* hidden = Make("Hidden");
         hidden->SetActive(false);
         auto* a = Make("A");
         a->AddComponent<Recorder>();
         host.RunFrames(1);
         a->transform()->SetParent(hidden->transform());
         hidden->SetActive(true);
     },
     {"A.Awake", "A.OnEnable", "A.Start", "A.OnDisable", "A.OnEnable"}},
};

INSTANTIATE_TEST_SUITE_P(Engine, LifecycleOrder, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

class LifecycleTest : public EngineTest {
protected:
    JournalScope journal;
};

TEST_F(LifecycleTest, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    Recorder::recordFrames = true;
    auto* a = Make("A")->AddComponent<Recorder>();
    Make("B")->AddComponent<Recorder>();
    a->onUpdate = [](Recorder&) { throw std::runtime_error("broken update"); };
    RunFrames(1);
    EXPECT_TRUE(HasLog("broken update"));
    EXPECT_NE(std::find(Recorder::Journal().begin(), Recorder::Journal().end(), "B.Update@1"),
              Recorder::Journal().end());
}

TEST_F(LifecycleTest, DisabledDuringStartGetsNoUpdate) {
    Recorder::recordFrames = true;
    auto* a = Make("A")->AddComponent<Recorder>();
    a->onStart = [](Recorder& self) { self.SetEnabled(false); };
    RunFrames(2);
    EXPECT_EQ(Recorder::Journal(), (Journal{"A.Awake", "A.OnEnable", "A.Start", "A.OnDisable"}));
}

}  // namespace
}  // namespace engine::testing
