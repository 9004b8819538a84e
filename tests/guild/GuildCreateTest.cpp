/*
 * These tests cover one form with two uses: founding a guild for gold and editing the player's own
 * guild. When founding, leaving the name field sends a name check, its reply is kept while that
 * name is still in the field, and the create button goes by that reply and the gold held before it
 * sends anything. When editing, the name is fixed and saving sends the other fields without a name
 * check. Replies, switches and gold are set before the window opens, and Settle lets pending
 * replies arrive before the checks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "creatures/InventoryService.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "guild/ChatService.h"
#include "guild/GuildCreate.h"
#include "guild/GuildWindowFixture.h"
#include "guild/VCreateTab.h"
#include "net/api/SubclassReward.h"

namespace {

constexpr const char* CHECK = "guilds.guild_create_name_exist";
constexpr const char* CREATE = "guilds.guild_create";
constexpr const char* CHANGE = "guilds.guild_change_info";
// Code 0 marks both replies as successful calls: a taken name is an ordinary answer given by a
// flag, not a server error. The two flags are independent and can both be true.
constexpr const char* FREE = R"({"code": 0, "exist": false, "incorrect": false})";
constexpr const char* TAKEN = R"({"code": 0, "exist": true, "incorrect": false})";

// The player's guild as the edit form starts from it: closed, in Russian.
constexpr const char* EDITED_GUILD = R"({"code": 0, "guild_id": 7, "guild_name": "Dev Guild",
    "guild_description": "<size=300>Old</size> words", "guild_icon": "emblem_wolf", "guild_lang": "ru", "guild_is_open": false,
    "guild_level": 3, "guild_members_count": 1, "guild_capacity": 30, "current_guild_points": 0,
    "to_level_guild_points": 100, "guild_members_list": []})";

class GuildCreateTest : public GuildWindowFixture {
protected:
    // Gold is put straight into the inventory without asking the server, so a test knows the exact
    // amount before it presses create.
    static void Hold(int gold) { InventoryService::Instance().SetupItems({SubclassReward{gold, "gold"}}); }
    static int Gold() { return InventoryService::Instance().GetCountItem("gold"); }
    GuildCreate* Form() const { return window->GetComponent<GuildCreate>(); }
    engine::InputField* Name() const { return Part<engine::InputField>("Create Tab/Name"); }
    engine::InputField* Description() const { return Part<engine::InputField>("Create Tab/Description"); }
    // The player types a name and leaves the field.
    void Type(const std::string& name) const {
        // Setting the text raises no event, so the end of editing is raised by hand. That event
        // sends the name check, one for each call of this helper.
        Name()->SetTextWithoutNotify(name);
        Name()->onEndEdit().Invoke(name);
    }
    void PressCreate() const { Press("Create Tab/Create Button"); }
    // Callers set the gold and any replies first, since this connects, opens the window and waits
    // until it is quiet.
    void OpenCreateTab() {
        ASSERT_NO_FATAL_FAILURE(Connect());
        ASSERT_NO_FATAL_FAILURE(Open());
        Part<engine::Toggle>("Tabs/Create")->SetIsOn(true);
        ASSERT_NO_FATAL_FAILURE(Settle());
    }
};

TEST_F(GuildCreateTest, TheCreateFormStartsEmptyWithTheLocaleAndARandomEmblem) {
    Hold(1500);
    ASSERT_NO_FATAL_FAILURE(OpenCreateTab());
    auto* tab = Part<VCreateTab>("Create Tab");
    EXPECT_FALSE(tab->IsChangeState());
    EXPECT_TRUE(Shown("Create Tab/Price"));
    EXPECT_EQ(Part<engine::Text>("Create Tab/Price/Count")->text(), VCurrencyItem::FormatCount(1000));
    // Index 0 stands for English and for an open guild, as the arguments sent in the tests below
    // show; index 1 is Russian or closed.
    EXPECT_EQ(tab->DropdownLang()->value(), 0);
    EXPECT_EQ(tab->DropdownType()->value(), 0);
    EXPECT_TRUE(Name()->text().empty());
    EXPECT_FALSE(Name()->readOnly());
    const std::string emblem = Form()->SelectedEmblemPath();
    // The emblem is random, so any of the three is accepted, but the picture drawn has to be the
    // one the form will send.
    EXPECT_TRUE(emblem == "emblem_owl" || emblem == "emblem_wolf" || emblem == "emblem_bear") << emblem;
    ASSERT_NE(tab->Emblem()->sprite(), nullptr);
    EXPECT_EQ(tab->Emblem()->sprite()->name(), emblem);
}

// Each press of create stops at the first check that fails, with its warning, and sends nothing.
TEST_F(GuildCreateTest, ACreationThatCannotGoAheadWarnsAndSendsNothing) {
    struct Case {
        const char* name;
        const char* check;  // null: no name checked
        int gold;
        const char* warning;
    };
    // The order of the checks shows in the cases: a name both taken and not allowed is reported as
    // taken, and gold matters once the name is free. Founding costs 1000, so 999 gold is reported
    // as 1 short.
    const std::vector<Case> cases = {
        {"no check yet", nullptr, 1500, "guild_guildname_need"},
        {"taken", TAKEN, 1500, "The name is taken"},
        {"taken and not allowed", R"({"code": 0, "exist": true, "incorrect": true})", 1500,
         "The name is taken"},
        {"not allowed", R"({"code": 0, "exist": false, "incorrect": true})", 1500,
         "guild_guildname_incorrect"},
        {"one gold short", FREE, 999, "Not enough Gold: 1 more"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Without a reply to prepare, the name is not typed either, so the form has no check on
        // record when create is pressed.
        if (c.check) Answer(CHECK, c.check);
        Hold(c.gold);
        ASSERT_NO_FATAL_FAILURE(OpenCreateTab());
        if (c.check) {
            Type("Owls");
            ASSERT_NO_FATAL_FAILURE(Settle());
        }
        PressCreate();
        ASSERT_NO_FATAL_FAILURE(Settle());
        EXPECT_EQ(WarningText(), c.warning);
        EXPECT_TRUE(Calls(CREATE).empty());
        EXPECT_EQ(Gold(), c.gold);
        // A press that stops early must not leave the window busy, or the player could not correct
        // the form and try again.
        EXPECT_FALSE(Busy());
    }
}

// A check's reply counts only for the name still in the field.
TEST_F(GuildCreateTest, ANameCheckReplyForANameNoLongerInTheFieldIsDropped) {
    struct Case {
        const char* name;
        bool retyped;
        bool setUpAgain;
        const char* warning;
    };
    // The first case is the control: the same reply is kept when nothing changes. In the other two
    // it arrives too late, and the form behaves as if no name had been checked.
    const std::vector<Case> cases = {
        {"still in the field", false, false, "The name is taken"},
        {"typed over before the reply", true, false, "guild_guildname_need"},
        {"the form set up again before the reply", false, true, "guild_guildname_need"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Answer(CHECK, TAKEN);
        Hold(1500);
        ASSERT_NO_FATAL_FAILURE(OpenCreateTab());
        Type("Owls");
        // There is no Settle since the name was typed, so the reply is still on its way when the
        // field changes. The new text raises no end of editing, which is why a single check is
        // counted below.
        if (c.retyped) Name()->SetTextWithoutNotify("Owls2");
        if (c.setUpAgain) window->Setup();
        ASSERT_NO_FATAL_FAILURE(Settle());
        EXPECT_EQ(Calls(CHECK).size(), 1u);
        EXPECT_EQ(Form()->LastCheckGuildName().has_value(), !c.retyped && !c.setUpAgain);
        // This is false in all three cases for two reasons: a kept reply says that the name is
        // taken, and a dropped one leaves nothing to go by.
        EXPECT_FALSE(Part<VCreateTab>("Create Tab")->IsAvaliableCreate());
        PressCreate();
        ASSERT_NO_FATAL_FAILURE(Settle());
        EXPECT_EQ(WarningText(), c.warning);
        EXPECT_TRUE(Calls(CREATE).empty());
    }
}

TEST_F(GuildCreateTest, ADoublePressFoundsTheGuildOnceAndPaysOnce) {
    Answer(CHECK, FREE);
    // 2500 gold would pay for two guilds, so it is not a lack of gold that stops the second press.
    // One payment leaves 1500.
    Hold(2500);
    ASSERT_NO_FATAL_FAILURE(OpenCreateTab());
    Type("Owls");
    Description()->SetTextWithoutNotify("<i>Night</i> flyers");
    Part<engine::Dropdown>("Create Tab/Type")->SetValue(1);
    ASSERT_NO_FATAL_FAILURE(Settle());
    ASSERT_TRUE(Part<VCreateTab>("Create Tab")->IsAvaliableCreate());
    // The calls made so far are counted here, so that the list compared below starts at the first
    // press.
    const std::size_t before = server->Calls().size();
    PressCreate();
    PressCreate();
    ASSERT_NO_FATAL_FAILURE(Settle());
    // A successful creation sets off further requests for the profile, the guild and the chats.
    // The second Settle lets these finish too.
    ASSERT_NO_FATAL_FAILURE(Settle());

    // The exact list shows a single creation, with the refresh requests after it and not before.
    EXPECT_EQ(BatchedSince(before), (std::vector<std::string>{CREATE, "profile.get_info",
                                                              "guilds.get_guild_info", "chat.get_chats"}));
    ASSERT_EQ(Calls(CREATE).size(), 1u);
    const boost::json::object sent = Calls(CREATE)[0].Arguments;
    EXPECT_EQ(Text(sent, "guild_name"), "Owls");
    // Tags typed by the player are sent unchanged; the form does not strip them.
    EXPECT_EQ(Text(sent, "guild_desc"), "<i>Night</i> flyers");
    EXPECT_EQ(Text(sent, "guild_lang"), "en");
    EXPECT_EQ(Text(sent, "guild_icon"), Form()->SelectedEmblemPath());
    // Type was set to 1 above, which is a closed guild.
    EXPECT_FALSE(sent.at("guild_open").as_bool());
    EXPECT_EQ(Gold(), 1500);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), std::string(GuildCreate::PAY_MONEY_SOUND)), 1);
    // The star marks the selected tab. Create is gone because the player now has a guild.
    EXPECT_EQ(Tabs(), "Guild* Bosses Leaderboard");
    EXPECT_EQ(ProfileService::Instance().ProfileCache->GuildId, 7);
    EXPECT_NE(ChatService::Instance().GetGuildChat(), nullptr);
    EXPECT_EQ(chatShown, 1);
    EXPECT_FALSE(Busy());
}

TEST_F(GuildCreateTest, ARefusedCreationCostsNothingAndLeavesTheFormUsable) {
    Answer(CHECK, FREE);
    Hold(1500);
    // The name check still says free, so the refusal comes from the creation call itself, after
    // the form's own checks have passed.
    switches.RefuseGuildCreate = true;
    ASSERT_NO_FATAL_FAILURE(OpenCreateTab());
    Type("Owls");
    ASSERT_NO_FATAL_FAILURE(Settle());
    PressCreate();
    ASSERT_NO_FATAL_FAILURE(Settle());
    EXPECT_TRUE(BoxShown());
    EXPECT_EQ(BoxText(), "The name is taken");
    EXPECT_FALSE(Busy());
    EXPECT_EQ(Gold(), 1500);
    EXPECT_TRUE(sounds.empty() ||
                std::count(sounds.begin(), sounds.end(), std::string(GuildCreate::PAY_MONEY_SOUND)) == 0);
    EXPECT_EQ(Tabs(), "Join Create* Leaderboard");
    // -1 is the id of a player without a guild.
    EXPECT_EQ(ProfileService::Instance().ProfileCache->GuildId, -1);
    EXPECT_EQ(Name()->text(), "Owls");
    EXPECT_EQ(chatShown, 0);
    PressCreate();
    ASSERT_NO_FATAL_FAILURE(Settle());
    // The second press reaches the server without the name being typed again: the earlier check is
    // still on record and the form is no longer busy.
    EXPECT_EQ(Calls(CREATE).size(), 2u);
}

TEST_F(GuildCreateTest, AnOfficerEditsTheGuildWithoutItsName) {
    Answer("guilds.get_guild_info", EDITED_GUILD);
    switches.GuildMember = true;
    ASSERT_NO_FATAL_FAILURE(Connect());
    // The rank is set after connecting and before opening, so the window is drawn for a member who
    // is offered the settings button.
    ProfileService::Instance().ProfileCache->GuildRankId = 5;
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(Settle());
    ASSERT_TRUE(Shown("Guild Tab/Settings Button"));
    Press("Guild Tab/Settings Button");
    RunFrames(1);

    auto* tab = Part<VCreateTab>("Create Tab");
    EXPECT_TRUE(Shown("Create Tab"));
    // Editing takes over the window: the tab bar is hidden and the form counts as modal until it
    // is saved.
    EXPECT_FALSE(Shown("Tabs"));
    EXPECT_TRUE(window->ActiveModalTab());
    EXPECT_TRUE(tab->IsChangeState());
    EXPECT_FALSE(Shown("Create Tab/Price"));
    EXPECT_TRUE(Name()->readOnly());
    EXPECT_EQ(Name()->text(), "Dev Guild");
    EXPECT_EQ(Description()->text(), "<size=300>Old</size> words");
    // Player text, shown as typed.
    EXPECT_EQ(Description()->textComponent()->text(), "<size=300>Old</size> words");
    // With rich text off, the size tag stays visible as plain characters and cannot enlarge the
    // text.
    EXPECT_FALSE(Description()->textComponent()->richText());
    EXPECT_FALSE(Name()->textComponent()->richText());
    EXPECT_EQ(tab->DropdownLang()->value(), 1);
    EXPECT_EQ(tab->DropdownType()->value(), 1);
    EXPECT_EQ(Form()->SelectedEmblemPath(), "emblem_wolf");

    // The chooser marks the current emblem; confirming another takes it.
    Press("Create Tab/Emblem Button");
    ASSERT_TRUE(Shown("Choose Emblem"));
    engine::Transform* emblems = Find("Choose Emblem/Scroll/Viewport/Emblems");
    // The count is fatal because the next lines take children by index: 1 is the wolf, the guild's
    // current emblem, and 2 is the bear.
    ASSERT_EQ(emblems->childCount(), 3);
    EXPECT_TRUE(emblems->GetChild(1)->GetComponent<engine::Toggle>()->isOn());
    emblems->GetChild(2)->GetComponent<engine::Toggle>()->SetIsOn(true);
    Press("Choose Emblem/Confirm Button");
    EXPECT_FALSE(Shown("Choose Emblem"));
    EXPECT_EQ(Form()->SelectedEmblemPath(), "emblem_bear");

    Description()->SetTextWithoutNotify("New words");
    // Back to 0, so the guild that was closed should be sent as open.
    tab->DropdownType()->SetValue(0);
    const std::size_t before = server->Calls().size();
    Press("Create Tab/Create Button");
    ASSERT_NO_FATAL_FAILURE(Settle());
    // Saving makes this one call: no name check goes before it and no reload of the guild follows.
    EXPECT_EQ(BatchedSince(before), (std::vector<std::string>{CHANGE}));
    const boost::json::object sent = Calls(CHANGE)[0].Arguments;
    EXPECT_EQ(Text(sent, "guild_desc"), "New words");
    EXPECT_EQ(Text(sent, "guild_icon"), "emblem_bear");
    // The language was not touched and is sent all the same: the form sends its whole state, not
    // just the changes.
    EXPECT_EQ(Text(sent, "guild_lang"), "ru");
    EXPECT_TRUE(sent.at("guild_open").as_bool());
    EXPECT_FALSE(sent.contains("guild_name"));
    EXPECT_FALSE(Shown("Create Tab"));
    EXPECT_TRUE(Shown("Tabs"));
    EXPECT_FALSE(window->ActiveModalTab());
}

TEST_F(GuildCreateTest, AFailedSaveKeepsTheEditFormOpenWithTheChanges) {
    Answer("guilds.get_guild_info", EDITED_GUILD);
    // The name is not part of an edit, so this error reply to the save is what makes it fail.
    Answer(CHANGE, R"({"code": 2, "error": "no rights",
                       "user_text": [{"key": ["guild_is_full"], "params": []}]})");
    switches.GuildMember = true;
    ASSERT_NO_FATAL_FAILURE(Connect());
    ProfileService::Instance().ProfileCache->GuildRankId = 1;
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(Settle());
    Press("Guild Tab/Settings Button");
    // The text is changed after the form has opened, because opening fills it from the guild. It
    // must still be there once the refusal has been shown.
    Description()->SetTextWithoutNotify("New words");
    Press("Create Tab/Create Button");
    ASSERT_NO_FATAL_FAILURE(Settle());
    EXPECT_TRUE(BoxShown());
    EXPECT_TRUE(Shown("Create Tab"));
    EXPECT_TRUE(window->ActiveModalTab());
    EXPECT_EQ(Description()->text(), "New words");
    // With the form still open and no longer busy, the player can save again.
    EXPECT_FALSE(Busy());
}

}  // namespace
