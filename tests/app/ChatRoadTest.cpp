/*
 * Opens the guild chat from the town panel as a guild member, sends one message and waits until
 * the server's push brings it back as a row. The helpers find the chat window's parts by path and
 * read the newest visible row, which is how the test tells a message merely sent from one that has
 * arrived. The guild switch has to be given to the boot, since the panel's chat button depends on
 * the state the start-up loads.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/TownRoad.h"
#include "devserver/Switches.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "guild/ChatPresenter.h"
#include "guild/ChatService.h"
#include "town/VTownPanel.h"
#include "ui/windows/VWindowAnimation.h"

namespace {

class ChatRoadTest : public road_test::TownRoadTest {
protected:
    static ChatPresenter* Chat() { return engine::Object::FindObjectOfType<ChatPresenter>(true); }
    // The chat is looked up again on every call and used without a null check, so the town with
    // its chat must be loaded first.
    static engine::Transform* Part(const std::string& path) {
        return Chat()->transform()->Find("Window/" + path);
    }
    // The texts of the rows shown, the last one first.
    static std::string LastRow() {
        // Goes from the last child back to the first and skips inactive rows. With rows A and B
        // active and C inactive it returns B's text; with no active row it returns an empty
        // string.
        engine::Transform* content = Part("Messages/Content");
        for (int i = content->childCount() - 1; i >= 0; --i)
            if (content->GetChild(i)->gameObject()->activeSelf())
                return content->GetChild(i)
                    ->Find("Message/Bubble/Text")
                    ->GetComponent<engine::Text>()
                    ->text();
        return {};
    }
};

TEST_F(ChatRoadTest, AGuildMemberOpensTheChatFromThePanelSendsAMessageAndSeesItArrive) {
    devserver::Switches switches;
    switches.GuildMember = true;
    ASSERT_NO_FATAL_FAILURE(BootToTown(switches));
    auto* panel = engine::Object::FindObjectOfType<VTownPanel>();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(Until([panel] { return panel->IsVisibleChat(); })) << Host().LogText();
    panel->transform()->Find("Chat Button")->GetComponent<engine::Button>()->onClick().Invoke();
    ASSERT_TRUE(Shown([] { return Chat()->GetComponent<VWindowAnimation>()->IsShowed(); }))
        << Host().LogText();
    // The guild's message pushed after the subscription is the newest row.
    EXPECT_EQ(LastRow(), "Ready for the boss tonight?");

    Part("Input")->GetComponent<engine::InputField>()->SetText("On my way!");
    Part("Send Button")->GetComponent<engine::Button>()->onClick().Invoke();
    // Nothing shows until the server pushes it back on the guild's topic.
    EXPECT_EQ(LastRow(), "Ready for the boss tonight?");
    ASSERT_TRUE(Until([] { return LastRow() == "On my way!"; })) << Host().LogText();
    EXPECT_EQ(Part("Input")->GetComponent<engine::InputField>()->text(), "");
    EXPECT_FALSE(ChatService::Instance().GetGuildChat()->HasUnreadMessage())
        << "read where the player is, at the bottom";
}

}  // namespace
