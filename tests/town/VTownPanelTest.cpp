#include "town/VTownPanel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "support/TestHost.h"
#include "ui/ViewFields.h"
#include "ui/widgets/UIWithNotice.h"

namespace {

using engine::GameObject;

// Counts its object's switches on and off.
class Switches : public engine::MonoBehaviour {
public:
    int on = 0;
    int off = 0;

protected:
    void OnEnable() override { ++on; }
    void OnDisable() override { ++off; }
};

class VTownPanelTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        panel = GameObject::Create("Panels")->AddComponent<VTownPanel>();
        for (const char* name : {"PvP", "Map", "Quests", "Chat"}) {
            GameObject* button = GameObject::Create(name, panel->transform());
            switches.push_back(button->AddComponent<Switches>());
        }
        switches.push_back(panel->gameObject()->AddComponent<Switches>());
    }
    void WireButtons() {
        ui_fixtures::SetField(*panel, "_pvpButton", Button(0)->gameObject());
        ui_fixtures::SetField(*panel, "_mapButton", Button(1)->gameObject());
        ui_fixtures::SetField(*panel, "_questsButton", Button(2)->gameObject()->AddComponent<UIWithNotice>());
        ui_fixtures::SetField(*panel, "_chatsButton", Button(3)->gameObject()->AddComponent<UIWithNotice>());
    }
    Switches* Button(int index) { return switches[static_cast<std::size_t>(index)]; }

    struct Property {
        const char* name;
        std::function<bool(VTownPanel&)> get;
        std::function<void(VTownPanel&, bool)> set;
    };
    static std::vector<Property> Properties() {
        return {{"pvp", &VTownPanel::IsVisiblePvp, &VTownPanel::SetIsVisiblePvp},
                {"map", &VTownPanel::IsVisibleMap, &VTownPanel::SetIsVisibleMap},
                {"quests", &VTownPanel::IsVisibleQuest, &VTownPanel::SetIsVisibleQuest},
                {"chat", &VTownPanel::IsVisibleChat, &VTownPanel::SetIsVisibleChat},
                {"panel", &VTownPanel::IsVisible, &VTownPanel::SetIsVisible}};
    }

    VTownPanel* panel = nullptr;
    std::vector<Switches*> switches;
};

TEST_F(VTownPanelTest, EachVisibilitySwitchesItsObjectOnlyWhenTheValueDiffers) {
    WireButtons();
    const std::vector<Property> properties = Properties();
    for (std::size_t i = 0; i < properties.size(); ++i) {
        const Property& p = properties[i];
        SCOPED_TRACE(p.name);
        Switches* target = switches[i];
        const int on = target->on;
        EXPECT_TRUE(p.get(*panel));
        for (bool value : {true, false, false, true, true}) p.set(*panel, value);
        EXPECT_TRUE(p.get(*panel));
        EXPECT_EQ(target->off, 1);
        EXPECT_EQ(target->on, on + 1);
        // The other objects stay as they were.
        for (std::size_t j = 0; j + 1 < switches.size(); ++j)
            EXPECT_TRUE(j == i || switches[j]->gameObject()->activeSelf()) << j;
    }
}

TEST_F(VTownPanelTest, AButtonThatIsNotWiredIsIgnored) {
    const std::vector<Property> properties = Properties();
    for (std::size_t i = 0; i + 1 < properties.size(); ++i) {
        const Property& p = properties[i];
        SCOPED_TRACE(p.name);
        EXPECT_FALSE(p.get(*panel));
        p.set(*panel, false);
        p.set(*panel, true);
        EXPECT_EQ(switches[i]->off, 0);
    }
    EXPECT_FALSE(panel->IgnoreNewMsgNotif);
}

}  // namespace
