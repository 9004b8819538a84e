/*
 * Checks how a group keeps its toggles consistent, using three toggles on one canvas. Build makes
 * the scene, runs a frame so the group can settle, and then drops the changes seen so far, so a
 * test records only what its own actions cause. States gives the result as a string of digits in
 * toggle order, and the listeners log each change as a name with + or -, which makes the order of
 * the reports checkable as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "support/TestHost.h"

namespace engine {
namespace {

class ToggleGroupTest : public testing::EngineTest {
protected:
    // Appends to toggles without emptying it, so a test that builds more than once has to clear
    // the vector first.
    void Build(bool allowSwitchOff) {
        Canvas* canvas = testing::MakeCanvas();
        group = canvas->gameObject()->AddComponent<ToggleGroup>();
        group->SetAllowSwitchOff(allowSwitchOff);
        for (int i = 0; i < 3; ++i) {
            auto* toggle = testing::MakeRect("T" + std::to_string(i), canvas->transform(), Rect(0, 0, 10, 10))
                               ->gameObject()
                               ->AddComponent<Toggle>();
            toggle->SetGroup(group);
            // The index is captured by value, since the loop variable is gone when the listener
            // runs.
            toggle->onValueChanged().AddListener(
                [this, i](bool on) { changes.push_back("T" + std::to_string(i) + (on ? "+" : "-")); });
            toggles.push_back(toggle);
        }
        RunFrames(1);  // the group's start makes its state valid
        // With switching off not allowed, settling turns T0 on; that report belongs to the set-up
        // and not to the test.
        changes.clear();
    }
    // One digit for each toggle, so "001" means that only T2 is on.
    std::string States() const {
        std::string s;
        for (const Toggle* t : toggles) s += t->isOn() ? '1' : '0';
        return s;
    }

    ToggleGroup* group = nullptr;
    std::vector<Toggle*> toggles;
    std::vector<std::string> changes;
};

TEST_F(ToggleGroupTest, Rules) {
    struct Case {
        const char* name;
        bool allowSwitchOff;
        // A plain function pointer, so the lambdas in the table cannot capture and get their scene
        // through the arguments.
        void (*act)(std::vector<Toggle*>&, ToggleGroup&);
        const char* states;
        std::vector<std::string> changes;
    };
    // In the third row T2 is turned on while T0 is on: the report for T0 going off comes before
    // the one for T2 going on.
    const Case cases[] = {
        {"StartsWithTheFirstOn", false, [](auto&, auto&) {}, "100", {}},
        {"MayStartAllOffWhenSwitchingOffIsAllowed", true, [](auto&, auto&) {}, "000", {}},
        {"TurningOneOnTurnsTheOthersOff",
         false,
         [](auto& t, auto&) { t[2]->SetIsOn(true); },
         "001",
         {"T0-", "T2+"}},
        {"TheLastOneOnStaysOn", false, [](auto& t, auto&) { t[0]->SetIsOn(false); }, "100", {}},
        {"SwitchingOffWhenAllowed",
         true,
         [](auto& t, auto&) {
             t[1]->SetIsOn(true);
             t[1]->SetIsOn(false);
         },
         "000",
         {"T1+", "T1-"}},
        {"WithoutNotifyChangesQuietly",
         false,
         [](auto& t, auto&) { t[1]->SetIsOnWithoutNotify(true); },
         "010",
         {}},
        {"AllOffWhateverTheRule", false, [](auto&, auto& g) { g.SetAllTogglesOff(); }, "000", {"T0-"}},
        {"AnInactiveToggleChangesAlone",
         false,
         [](auto& t, auto&) {
             // An inactive toggle is outside the group's rule, so turning it on leaves T0 on and
             // gives "101".
             t[2]->gameObject()->SetActive(false);
             t[2]->SetIsOn(true);
         },
         "101",
         {"T2+"}},
    };
    for (const Case& c : cases) {
        // The pointers still here belong to the scene destroyed at the end of the previous round.
        toggles.clear();
        Build(c.allowSwitchOff);
        c.act(toggles, *group);
        EXPECT_EQ(States(), c.states) << c.name;
        EXPECT_EQ(changes, c.changes) << c.name;
        Object::Destroy(group->gameObject());
        // Gives the destruction a frame to take effect before the next scene is built.
        RunFrames(1);
    }
}

TEST_F(ToggleGroupTest, TheValueStreamStartsWithTheCurrentValue) {
    Build(false);
    std::vector<bool> seen;
    auto subscription =
        toggles[1]->OnValueChangedAsObservable().Subscribe([&](bool v) { seen.push_back(v); });
    // T1 is off at first, so the stream has begun with false; this adds true, and turning T0 on
    // adds false because the group turns T1 off.
    toggles[1]->SetIsOn(true);
    toggles[0]->SetIsOn(true);
    subscription.Dispose();
    // Comes after Dispose, so this change must not reach the vector.
    toggles[1]->SetIsOn(true);
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
}

}  // namespace
}  // namespace engine
