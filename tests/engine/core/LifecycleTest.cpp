/*
 * Pins down the order in which the engine calls lifecycle hooks, mostly by comparing the
 * recorder's whole journal with an expected list. The journal and its per-frame switch are static,
 * so the fixtures that use them hold a scope object that resets both around each test. A large
 * table covers activation, destruction, copying and reparenting. Further suites cover hooks that
 * throw, the order in which objects are freed, reactivation from inside a hook, and components
 * added to an object that is already being destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/LifecycleRecorder.h"
#include "engine/core/LifecycleTrigger.h"
#include "engine/core/LogType.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "rx/Disposable.h"
#include "support/TestHost.h"

namespace engine::testing {
namespace {

using Journal = std::vector<std::string>;

GameObject* Make(const char* name, GameObject* parent = nullptr) {
    return parent ? GameObject::Create(name, parent->transform()) : GameObject::Create(name);
}

// Runs the given actions from its hooks, without journal lines of its own.
class Hook : public MonoBehaviour {
public:
    // Either may stay empty. The overrides test before calling, because calling an empty
    // std::function throws.
    std::function<void()> onDisable, onDestroy;

protected:
    void OnDisable() override {
        if (onDisable) onDisable();
    }
    void OnDestroy() override {
        if (onDestroy) onDestroy();
    }
};

struct LifecycleCase {
    const char* name;
    // Gets the host as an argument, since these lambdas live in a table outside the fixture and
    // need it to run frames.
    std::function<void(TestHost&)> act;
    Journal expected;
};

void PrintTo(const LifecycleCase& c, std::ostream* os) {
    *os << c.name;
}

class LifecycleOrder : public EngineTest, public ::testing::WithParamInterface<LifecycleCase> {
protected:
    // As a fixture member it is built before the test body and destroyed after it, so one case's
    // lines or a recordFrames left on cannot reach the next.
    LifecycleJournalScope journal;
};

TEST_P(LifecycleOrder, CallsHooksInOrder) {
    GetParam().act(Host());
    // Comparing the whole list also catches extra and repeated calls, not just missing ones.
    EXPECT_EQ(LifecycleRecorder::Journal(), GetParam().expected);
}

const LifecycleCase kCases[] = {
    {"CreatedActiveWakesAtOnceAndStartsBeforeFirstUpdate",
     [](TestHost& host) {
         LifecycleRecorder::recordFrames = true;
         Make("A")->AddComponent<LifecycleRecorder>();
         // Lines starting with "--" come from the test itself. This one shows that Awake and
         // OnEnable ran inside AddComponent, before any frame.
         LifecycleRecorder::Journal().push_back("--frame");
         host.RunFrames(2);
     },
     {"A.Awake", "A.OnEnable", "--frame", "A.Start", "A.Update@1", "A.LateUpdate@1", "A.Update@2",
      "A.LateUpdate@2"}},
    {"CreatedInactiveWaitsForActivation",
     [](TestHost& host) {
         auto* a = Make("A");
         // Switching the object off before adding the component keeps it asleep, so the frame that
         // follows leaves no line before "--activate".
         a->SetActive(false);
         a->AddComponent<LifecycleRecorder>();
         host.RunFrames(1);
         LifecycleRecorder::Journal().push_back("--activate");
         a->SetActive(true);
         host.RunFrames(1);
     },
     {"--activate", "A.Awake", "A.OnEnable", "A.Start"}},
    {"DisabledBehaviourWakesButStartsOnlyWhenEnabled",
     [](TestHost& host) {
         auto* a = Make("A");
         a->SetActive(false);
         auto* r = a->AddComponent<LifecycleRecorder>();
         // Awake depends on the object being active, OnEnable and Start also on the behaviour
         // being enabled. Activation therefore gives "A.Awake" alone, and two frames pass without
         // a Start.
         r->SetEnabled(false);
         a->SetActive(true);
         host.RunFrames(2);
         LifecycleRecorder::Journal().push_back("--enable");
         r->SetEnabled(true);
         host.RunFrames(1);
     },
     {"A.Awake", "--enable", "A.OnEnable", "A.Start"}},
    {"DeactivationAndReactivationCascadeParentFirst",
     [](TestHost& host) {
         auto* p = Make("P");
         auto* c = Make("C", p);
         p->AddComponent<LifecycleRecorder>();
         c->AddComponent<LifecycleRecorder>();
         // Gets both Start calls done first, so the end of the list can show that a second
         // activation repeats OnEnable but neither Awake nor Start.
         host.RunFrames(1);
         LifecycleRecorder::Journal().push_back("--off");
         p->SetActive(false);
         LifecycleRecorder::Journal().push_back("--on");
         p->SetActive(true);
         host.RunFrames(1);
     },
     {"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable", "P.Start", "C.Start", "--off", "P.OnDisable",
      "C.OnDisable", "--on", "P.OnEnable", "C.OnEnable"}},
    {"InactiveChildStaysOffWhenParentReactivates",
     [](TestHost& host) {
         auto* p = Make("P");
         auto* c = Make("C", p);
         p->AddComponent<LifecycleRecorder>();
         c->AddComponent<LifecycleRecorder>();
         // The child's own switch is off from here on. It gets no second OnDisable when the parent
         // goes off, and no OnEnable or Start when the parent comes back.
         c->SetActive(false);
         p->SetActive(false);
         p->SetActive(true);
         host.RunFrames(1);
     },
     {"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable", "C.OnDisable", "P.OnDisable", "P.OnEnable",
      "P.Start"}},
    {"DestroyInsideUpdateStopsTheVictimAtOnce",
     [](TestHost& host) {
         LifecycleRecorder::recordFrames = true;
         auto* a = Make("A")->AddComponent<LifecycleRecorder>();
         auto* b = Make("B")->AddComponent<LifecycleRecorder>();
         // A Ref can be tested after the object is destroyed, as the "--victim" line does; a raw
         // pointer would give no answer.
         Ref<GameObject> victim = b->gameObject();
         // Runs again in frame 2 with the victim already gone, and that second Destroy adds no
         // line to the journal.
         a->onUpdate = [victim](LifecycleRecorder&) { Object::Destroy(victim.Get()); };
         host.RunFrames(1);
         LifecycleRecorder::Journal().push_back(victim ? "--victim alive" : "--victim gone");
         host.RunFrames(1);
     },
     {"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "A.Start", "B.Start", "A.Update@1", "B.OnDisable",
      "B.OnDestroy", "A.LateUpdate@1", "--victim gone", "A.Update@2", "A.LateUpdate@2"}},
    {"DestroyTreeDisablesAllThenDestroysAll",
     [](TestHost& host) {
         auto* p = Make("P");
         p->AddComponent<LifecycleRecorder>();
         Make("C", p)->AddComponent<LifecycleRecorder>();
         host.RunFrames(1);
         LifecycleRecorder::Journal().clear();
         // No frame follows, so the four hooks have to run inside Destroy: both OnDisable calls
         // first, then both OnDestroy calls, parent before child each time.
         Object::Destroy(p);
     },
     {"P.OnDisable", "C.OnDisable", "P.OnDestroy", "C.OnDestroy"}},
    {"NeverAwakeMeansNoDestroyHook",
     [](TestHost& host) {
         auto* a = Make("A");
         a->SetActive(false);
         a->AddComponent<LifecycleRecorder>();
         // Without an Awake there is nothing to undo, so neither OnDisable nor OnDestroy is
         // called.
         Object::Destroy(a);
         host.RunFrames(1);
     },
     {}},
    {"DestroyingOneComponentLeavesTheRest",
     [](TestHost& host) {
         LifecycleRecorder::recordFrames = true;
         auto* a = Make("A");
         auto* first = a->AddComponent<LifecycleRecorder>();
         // Both recorders sit on "A" and write the same name. With the first destroyed, a single
         // "A.Update@2" is left instead of two.
         a->AddComponent<LifecycleRecorder>();
         host.RunFrames(1);
         LifecycleRecorder::Journal().clear();
         Object::Destroy(first);
         host.RunFrames(1);
     },
     {"A.OnDisable", "A.OnDestroy", "A.Update@2", "A.LateUpdate@2"}},
    {"InstantiatedInactiveTreeWakesOnActivation",
     [](TestHost& host) {
         auto* r = Make("R");
         r->SetActive(false);
         r->AddComponent<LifecycleRecorder>();
         Make("K", r)->AddComponent<LifecycleRecorder>();
         // The copy is inactive like its original, so the frame below records nothing until the
         // copy is activated.
         auto* copy = Object::Instantiate(r);
         host.RunFrames(1);
         LifecycleRecorder::Journal().push_back("--activate");
         copy->SetActive(true);
         host.RunFrames(1);
     },
     {"--activate", "R(Clone).Awake", "R(Clone).OnEnable", "K.Awake", "K.OnEnable", "R(Clone).Start",
      "K.Start"}},
    {"InstantiatedTreeWakesWholeBeforeAnyStart",
     [](TestHost& host) {
         auto* r = Make("R");
         r->SetActive(false);
         r->AddComponent<LifecycleRecorder>();
         Make("K", r)->AddComponent<LifecycleRecorder>();
         // A second recorder on "K" makes each of its lines appear twice, showing that both
         // components wake before the first Start.
         r->transform()->GetChild(0)->gameObject()->AddComponent<LifecycleRecorder>();
         r->SetActive(true);
         host.RunFrames(1);
         // Drops the original's own lines. It has already started and frame lines are off, so what
         // follows comes from the copy alone.
         LifecycleRecorder::Journal().clear();
         Object::Instantiate(r);
         host.RunFrames(1);
     },
     {"R(Clone).Awake", "R(Clone).OnEnable", "K.Awake", "K.OnEnable", "K.Awake", "K.OnEnable",
      "R(Clone).Start", "K.Start", "K.Start"}},
    {"ObjectMadeInsideAwakeWakesInsideIt",
     [](TestHost& host) {
         auto* a = Make("A");
         a->SetActive(false);
         // "B" wakes and is enabled in the middle of A's Awake, before A gets its OnEnable. Having
         // been enabled first, it also starts first.
         a->AddComponent<LifecycleRecorder>()->onAwake = [](LifecycleRecorder&) {
             Make("B")->AddComponent<LifecycleRecorder>();
         };
         a->SetActive(true);
         host.RunFrames(1);
     },
     {"A.Awake", "B.Awake", "B.OnEnable", "A.OnEnable", "B.Start", "A.Start"}},
    {"ReparentingUnderInactiveParentDisables",
     [](TestHost& host) {
         auto* hidden = Make("Hidden");
         hidden->SetActive(false);
         auto* a = Make("A");
         a->AddComponent<LifecycleRecorder>();
         host.RunFrames(1);
         // Moving under an inactive parent switches "A" off although its own flag is untouched, so
         // activating the parent brings it back with OnEnable and without a second Awake.
         a->transform()->SetParent(hidden->transform());
         hidden->SetActive(true);
     },
     {"A.Awake", "A.OnEnable", "A.Start", "A.OnDisable", "A.OnEnable"}},
    {"ComponentWhoseOnDestroyDestroysItsObjectIsDestroyedOnce",
     [](TestHost& host) {
         auto* a = Make("A");
         auto* self = a->AddComponent<LifecycleRecorder>();
         Make("C", a)->AddComponent<LifecycleRecorder>();
         host.RunFrames(1);
         LifecycleRecorder::Journal().clear();
         // The hook destroys the object while its component is already being destroyed.
         // "A.OnDestroy" must still appear once, and the child is then taken down in full.
         self->onDestroy = [](LifecycleRecorder& r) { Object::Destroy(r.gameObject()); };
         Object::Destroy(self);
         host.RunFrames(1);
     },
     {"A.OnDisable", "A.OnDestroy", "C.OnDisable", "C.OnDestroy"}},
    {"ComponentWhoseOnDisableDestroysItsObjectFinishesItsOwnDestructionAfterwards",
     [](TestHost& host) {
         auto* a = Make("A");
         auto* self = a->AddComponent<LifecycleRecorder>();
         Make("C", a)->AddComponent<LifecycleRecorder>();
         host.RunFrames(1);
         LifecycleRecorder::Journal().clear();
         // Here the component's destruction is interrupted in its OnDisable: the child gets both
         // of its hooks inside the nested Destroy, and only then does "A.OnDestroy" follow.
         self->onDisable = [](LifecycleRecorder& r) { Object::Destroy(r.gameObject()); };
         Object::Destroy(self);
         host.RunFrames(1);
     },
     {"A.OnDisable", "C.OnDisable", "C.OnDestroy", "A.OnDestroy"}},
};

INSTANTIATE_TEST_SUITE_P(Engine, LifecycleOrder, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

class LifecycleTest : public EngineTest {
protected:
    LifecycleJournalScope journal;
};

TEST_F(LifecycleTest, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    LifecycleRecorder::recordFrames = true;
    // Created before "B", so its update comes first and the throw happens while B's update is
    // still due in the same frame.
    auto* a = Make("A")->AddComponent<LifecycleRecorder>();
    Make("B")->AddComponent<LifecycleRecorder>();
    a->onUpdate = [](LifecycleRecorder&) { throw std::runtime_error("broken update"); };
    RunFrames(1);
    EXPECT_TRUE(HasLog("broken update"));
    EXPECT_NE(
        std::find(LifecycleRecorder::Journal().begin(), LifecycleRecorder::Journal().end(), "B.Update@1"),
        LifecycleRecorder::Journal().end());
}

TEST_F(LifecycleTest, DisabledDuringStartGetsNoUpdate) {
    LifecycleRecorder::recordFrames = true;
    auto* a = Make("A")->AddComponent<LifecycleRecorder>();
    // OnDisable follows at once, and with frame lines switched on the list proves that no update
    // ran, not even in the frame of the Start.
    a->onStart = [](LifecycleRecorder& self) { self.SetEnabled(false); };
    RunFrames(2);
    EXPECT_EQ(LifecycleRecorder::Journal(), (Journal{"A.Awake", "A.OnEnable", "A.Start", "A.OnDisable"}));
}

// One hook throws each time it runs; the engine logs it, treats the hook as having run, and goes on.
struct ThrowingHookCase {
    const char* hook;
    int timesRun;  // by the scenario below
};

void PrintTo(const ThrowingHookCase& c, std::ostream* os) {
    *os << c.hook;
}

class ThrowingHook : public EngineTest, public ::testing::WithParamInterface<ThrowingHookCase> {
protected:
    // Gives each of the five hooks an action, of which only the one named by the parameter throws.
    // The recorder writes its line before running the action, so the expected journals are the
    // same whichever hook fails.
    void Arm(LifecycleRecorder& r) {
        const std::string hook = GetParam().hook;
        auto throwsIn = [hook](const char* name) {
            // Captures by value, because the actions are stored in the recorder and run long after
            // Arm has returned.
            return [hook, name](LifecycleRecorder&) {
                if (hook == name) throw std::runtime_error(hook + " failed");
            };
        };
        r.onAwake = throwsIn("Awake");
        r.onEnable = throwsIn("OnEnable");
        r.onStart = throwsIn("Start");
        r.onDisable = throwsIn("OnDisable");
        r.onDestroy = throwsIn("OnDestroy");
    }

    LifecycleJournalScope journal;
};

TEST_P(ThrowingHook, IsLoggedAndLeavesTheObjectAsIfItHadReturned) {
    // Through the object: activation cascades, deactivation, destruction of the tree.
    auto* a = Make("A");
    a->SetActive(false);
    Ref<LifecycleRecorder> r = a->AddComponent<LifecycleRecorder>();
    Arm(*r);
    // Left unarmed: its lines show that a throw in "A" does not stop the cascade from reaching the
    // child.
    Make("B", a)->AddComponent<LifecycleRecorder>();
    a->SetActive(true);
    EXPECT_TRUE(r->isActiveAndEnabled());
    // Frame lines are on for this single frame, enough to show that updates still run after a
    // failed Awake, OnEnable or Start.
    LifecycleRecorder::recordFrames = true;
    RunFrames(1);
    LifecycleRecorder::recordFrames = false;
    a->SetActive(false);
    EXPECT_FALSE(r->isActiveAndEnabled());
    a->SetActive(true);
    EXPECT_TRUE(r->isActiveAndEnabled());
    Object::Destroy(a);
    // The Ref is empty as soon as Destroy returns, without waiting for a frame.
    EXPECT_FALSE(r);
    RunFrames(1);
    EXPECT_EQ(
        LifecycleRecorder::Journal(),
        (Journal{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "A.Start", "B.Start", "A.Update@1",
                 "B.Update@1", "A.LateUpdate@1", "B.LateUpdate@1", "A.OnDisable", "B.OnDisable", "A.OnEnable",
                 "B.OnEnable", "A.OnDisable", "B.OnDisable", "A.OnDestroy", "B.OnDestroy"}));

    // Through the component alone: added, switched off and on, destroyed.
    LifecycleRecorder::Journal().clear();
    auto* k = Make("K");
    k->SetActive(false);
    Ref<LifecycleRecorder> single = k->AddComponent<LifecycleRecorder>();
    Arm(*single);
    k->SetActive(true);
    RunFrames(1);
    single->SetEnabled(false);
    EXPECT_FALSE(single->isActiveAndEnabled());
    single->SetEnabled(true);
    EXPECT_TRUE(single->isActiveAndEnabled());
    Object::Destroy(single.Get());
    EXPECT_FALSE(single);
    // Destroying the component must leave its object in place.
    EXPECT_NE(k->transform(), nullptr);
    RunFrames(1);
    EXPECT_EQ(LifecycleRecorder::Journal(), (Journal{"K.Awake", "K.OnEnable", "K.Start", "K.OnDisable",
                                                     "K.OnEnable", "K.OnDisable", "K.OnDestroy"}));
    // The scenario is played twice, once through the object and once through the component, hence
    // the factor 2. OnEnable runs twice in each half, so 4 logged exceptions are expected.
    EXPECT_EQ(Host().CountLog(std::string(GetParam().hook) + " failed", LogType::Exception),
              2 * GetParam().timesRun)
        << Host().LogText();
}

// Counts are for one half of the scenario: OnDisable runs once when switched off and once on
// destruction, OnEnable on the first activation and again when switched back on.
const ThrowingHookCase kThrowingHooks[] = {
    {"Awake", 1}, {"OnEnable", 2}, {"Start", 1}, {"OnDisable", 2}, {"OnDestroy", 1},
};

INSTANTIATE_TEST_SUITE_P(Engine, ThrowingHook, ::testing::ValuesIn(kThrowingHooks),
                         [](const auto& info) { return std::string(info.param.hook); });

// Reads its game object when freed, as a destructor that unregisters itself by name would.
class ReadsItsObjectWhenFreed : public MonoBehaviour {
public:
    // Points at a string owned by the test, which has to outlive the component; when null the
    // destructor leaves the object alone.
    std::string* seen = nullptr;
    ~ReadsItsObjectWhenFreed() override {
        if (seen) *seen = gameObject()->name();
    }
};

TEST_F(LifecycleTest, AComponentIsFreedBeforeItsObjectWhenBothDieInOneFrame) {
    std::string seen;
    auto* owner = Make("Owner");
    owner->AddComponent<ReadsItsObjectWhenFreed>()->seen = &seen;
    RunFrames(1);
    // Both are destroyed before the next frame. If the object were freed first, the component's
    // destructor would read its name from freed memory.
    Object::Destroy(owner->GetComponent<ReadsItsObjectWhenFreed>());
    Object::Destroy(owner);
    RunFrames(1);
    // The string starts empty, so a match also proves that the destructor has run by the end of
    // that frame.
    EXPECT_EQ(seen, "Owner");
}

TEST_F(LifecycleTest, ReactivatingAnObjectInsideOnDisableKeepsEveryComponentOn) {
    LifecycleRecorder::recordFrames = true;
    auto* a = Make("A");
    auto* first = a->AddComponent<LifecycleRecorder>();
    auto* second = a->AddComponent<LifecycleRecorder>();
    Make("C", a)->AddComponent<LifecycleRecorder>();
    RunFrames(1);
    // Reactivates only on the first call: std::exchange returns the old false once and true from
    // then on. The captured flag changes between calls, which is why the lambda is mutable.
    first->onDisable = [once = false](LifecycleRecorder& self) mutable {
        if (!std::exchange(once, true)) self.gameObject()->SetActive(true);
    };
    LifecycleRecorder::Journal().clear();
    a->SetActive(false);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_TRUE(first->isActiveAndEnabled());
    EXPECT_TRUE(second->isActiveAndEnabled());
    // The object is switched on again before the second recorder and the child are reached, so
    // both lines belong to the first recorder and the others see no change.
    EXPECT_EQ(LifecycleRecorder::Journal(), (Journal{"A.OnDisable", "A.OnEnable"}));
    RunFrames(1);
    const auto& lines = LifecycleRecorder::Journal();
    // Two lines for the two recorders on "A" and one for the child: each component is still
    // updated, and none of them twice.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "A.Update@2"), 2);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "C.Update@2"), 1);
}

// Where a component is added to an object that is being destroyed.
struct LateAdditionCase {
    const char* name;
    // Receives the dying object and the action that adds the component, and ties that action to
    // some event of the object's destruction.
    std::function<void(GameObject&, std::function<void()>)> arrange;
};

void PrintTo(const LateAdditionCase& c, std::ostream* os) {
    *os << c.name;
}

class AddedWhileItsObjectDies : public EngineTest, public ::testing::WithParamInterface<LateAdditionCase> {
protected:
    LifecycleJournalScope journal;
};

TEST_P(AddedWhileItsObjectDies, TheComponentNeverLivesAndIsFreedWithIt) {
    auto* dying = Make("Dying");
    Make("Child", dying);
    LifecycleRecorder* added = nullptr;
    // Adds one component at most, even if the event fires more than once. The captured locals stay
    // valid because the destruction happens inside this test.
    GetParam().arrange(*dying, [dying, &added] {
        if (!added) added = dying->AddComponent<LifecycleRecorder>();
    });
    RunFrames(1);
    Object::Destroy(dying);
    ASSERT_NE(added, nullptr);
    // The raw pointer is read only between Destroy and the next frame; after RunFrames below it is
    // not used again.
    EXPECT_FALSE(added->IsAlive());
    EXPECT_FALSE(added->isActiveAndEnabled());
    bool disposedAtOnce = false;
    // A disposable handed to a dead component is disposed on the spot rather than kept for a
    // destruction that has already passed.
    added->AddDisposable(rx::Disposable::Create([&] { disposedAtOnce = true; }));
    EXPECT_TRUE(disposedAtOnce);
    RunFrames(1);
    // An empty journal means that the late component got no hook at all, neither Awake nor
    // OnDestroy.
    EXPECT_EQ(LifecycleRecorder::Journal(), Journal{});
}

const LateAdditionCase kLateAdditions[] = {
    {"FromADestructionWatcher",
     [](GameObject& o, std::function<void()> add) {
         LifecycleTrigger::Of(o).OnDestroyAsObservable().Subscribe([add](rx::Unit) { add(); });
     }},
    {"FromASubscriptionTiedToTheObject",
     [](GameObject& o, std::function<void()> add) { rx::AddTo(rx::Disposable::Create(add), o); }},
    {"FromASiblingsOnDisable",
     [](GameObject& o, std::function<void()> add) { o.AddComponent<Hook>()->onDisable = add; }},
    {"FromASiblingsOnDestroy",
     [](GameObject& o, std::function<void()> add) { o.AddComponent<Hook>()->onDestroy = add; }},
    {"FromAChildsOnDestroy",
     [](GameObject& o, std::function<void()> add) {
         // The test creates this child before calling arrange. Parents get OnDestroy before their
         // children, so here the component arrives after the dying object's own hooks have run.
         o.transform()->GetChild(0)->gameObject()->AddComponent<Hook>()->onDestroy = add;
     }},
};

INSTANTIATE_TEST_SUITE_P(Engine, AddedWhileItsObjectDies, ::testing::ValuesIn(kLateAdditions),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::testing
