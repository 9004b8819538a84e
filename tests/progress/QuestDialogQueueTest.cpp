/*
 * Pushes quests into the quest cache and checks which dialogs the map scene shows for them, in
 * what order, and which flags are stored. Quest builds a record, Push hands it to
 * QuestsCacheService, and the queue of the loaded map copies the dialog template for it and lets
 * story lines play first. The stored flags remember what has been dealt with, so a repeated push
 * adds no second dialog. The derived fixture adds a server and follows the press on a completed
 * quest through to the claim, the reloads and the emptied cache.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "core/storage/DataStorageService.h"
#include "creatures/InventoryService.h"
#include "devserver/DevServer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "net/MainServerService.h"
#include "progress/QuestDialog.h"
#include "progress/QuestDialogPresenter.h"
#include "progress/QuestsCacheService.h"
#include "support/MainServerStart.h"
#include "progress/MapFixtures.h"
#include "ui/dialogs/VDialogs.h"
#include "ui/text/VLocalizationText.h"
#include "support/RoundTrip.h"

namespace {

using engine::GameObject;
using engine::SceneManager;
namespace json = boost::json;

// With `story`, one "start" and one "finish" line.
SubclassMissionQuest Quest(const std::string& qid, bool completed, bool story = false) {
    // The type matters beyond the record itself, because it becomes part of the stored flag keys
    // together with the id.
    SubclassMissionQuest quest;
    quest.Qid = qid;
    quest.Type = "mission";
    quest.Name = "mq_" + qid;
    quest.IsCompleted = completed;
    // The lambda is called on the spot to fill in one reward, and the outer braces make a list of
    // one from it.
    quest.Reward = {[] {
        SubclassReward reward;
        reward.Id = "gold";
        reward.Count = 50;
        return reward;
    }()};
    // Without lines there is no story to wait for, so the quest's dialog can open straight away.
    if (!story) return quest;
    for (const char* time : {"start", "finish"}) {
        SubclassDialogs line;
        line.Character = "elder";
        line.ShowTime = time;
        line.Text = std::string("line_") + time;
        quest.Dialogs.push_back(line);
    }
    return quest;
}

// Pushing an id that is already held replaces its record instead of adding one: after three pushes
// of "find_wood" the cache still counts 1.
void Push(const SubclassMissionQuest& quest) {
    QuestsCacheService::Instance().UpdateQuests({{quest}}, {}, {});
}

// The map scene runs the queue with its dialog template under "Windows Container".
class QuestDialogQueueTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        map_fixtures::FillCaches();
        MapScene::Register();
        // An empty scene gives the story test somewhere to go when it leaves the map and ends the
        // queue.
        SceneManager::RegisterScene("Town", [] {});
    }
    // Kept out of SetUp so that a test can push a quest before the map starts. The caches and the
    // scene registration from SetUp must be in place by then.
    void LoadMap() {
        ASSERT_TRUE(SceneManager::LoadScene(MapScene::SCENE_NAME));
        RunFrames(2);
    }
    // Every copy of the dialog template made so far, shown or hidden.
    static std::vector<QuestDialogPresenter*> Copies() {
        // Inactive objects are included because a dialog that waits for its story exists but is
        // hidden, and leftover hidden copies should be counted too.
        return GameObject::Find("Canvas/" + std::string(QuestsCacheService::WINDOWS_CONTAINER))
            ->GetComponentsInChildren<QuestDialogPresenter>(true);
    }
    // The keys join the parts without a separator between id and type: "find_wood" and "mission"
    // give "quest_dialogs_find_woodmission_start" for story lines and
    // "quest_show_find_woodmission_False" for the dialog of an open quest.
    static bool Flag(const std::string& key) { return DataStorageService::Instance().Get(key, false, false); }
    // Returns the localization key and not the visible text, so the checks hold with no
    // translation loaded.
    static std::string Label(QuestDialogPresenter& dialog) {
        return dialog.transform()
            ->Find("Content/Complete Button/Label")
            ->GetComponent<VLocalizationText>()
            ->KeyLocalization();
    }
    // Looks at the part's own switch, so a part can count as shown while the dialog around it is
    // still hidden.
    static bool Shows(QuestDialogPresenter& dialog, const char* part) {
        return dialog.transform()->Find(std::string("Content/") + part)->gameObject()->activeSelf();
    }
};

TEST_F(QuestDialogQueueTest, ThreePushesOfAnOpenQuestMakeOneDialog) {
    Push(Quest("find_wood", false));  // held when the map starts
    LoadMap();
    Push(Quest("find_wood", false));
    Push(Quest("find_wood", false));
    RunFrames(2);
    const auto copies = Copies();
    ASSERT_EQ(copies.size(), 1u) << "one copy for the quest, none left hidden per push";
    QuestDialogPresenter& dialog = *copies[0];
    EXPECT_TRUE(dialog.gameObject()->activeSelf()) << "the window manager opened it";
    EXPECT_EQ(Label(dialog), QuestDialogPresenter::OK_LABEL);
    EXPECT_TRUE(Shows(dialog, "Open Header"));
    EXPECT_FALSE(Shows(dialog, "Completed Header"));
    // The start flag is set although the quest has no lines, and the finish flag stays unset
    // because the quest is still open.
    EXPECT_TRUE(Flag("quest_dialogs_find_woodmission_start"));
    EXPECT_TRUE(Flag("quest_show_find_woodmission_False"));
    EXPECT_FALSE(Flag("quest_dialogs_find_woodmission_finish"));

    // OK only closes the dialog: nothing is claimed.
    dialog.View()->CompleteButton()->onClick().Invoke();
    RunFor({1.0});
    EXPECT_TRUE(Copies().empty()) << "the dialog closed and went";
    // The quest stays in the cache, unlike a claimed one, which is removed.
    EXPECT_EQ(QuestsCacheService::Instance().MissionQuestItems().Count(), 1);
}

TEST_F(QuestDialogQueueTest, TheFirstPressWhileWearingItemIsOpenStartsItsSplashOnce) {
    LoadMap();
    Push(Quest(QuestDialogPresenter::FIRST_QUEST_ID, false));
    RunFrames(2);
    ASSERT_EQ(Copies().size(), 1u);
    EXPECT_TRUE(DataStorageService::Instance().Get(QuestDialogPresenter::FIRST_SHOWED_QUEST, true, false));
    Copies()[0]->View()->CompleteButton()->onClick().Invoke();
    // No frame runs between the click and this check, so the flag must be cleared within the click
    // itself.
    EXPECT_FALSE(DataStorageService::Instance().Get(QuestDialogPresenter::FIRST_SHOWED_QUEST, true, false))
        << "cleared when the splash starts loading, whether or not it then shows";
    RunFor({1.0});
    EXPECT_TRUE(Copies().empty()) << "the open quest's OK closes it";
}

TEST_F(QuestDialogQueueTest, AQuestFirstSeenCompletedShowsOnlyItsCompletedDialog) {
    LoadMap();
    Push(Quest("bring_fur", true));
    Push(Quest("bring_fur", true));
    RunFrames(2);
    const auto copies = Copies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(Label(*copies[0]), QuestDialogPresenter::GET_REWARD_LABEL);
    EXPECT_TRUE(Shows(*copies[0], "Completed Header"));
    EXPECT_TRUE(Shows(*copies[0], "Particles Border"));
    EXPECT_FALSE(Shows(*copies[0], "Open Header"));
    // A quest first seen completed passes both story times at once, so start and finish are marked
    // together, while the dialog for the open state is skipped.
    EXPECT_TRUE(Flag("quest_dialogs_bring_furmission_start"));
    EXPECT_TRUE(Flag("quest_dialogs_bring_furmission_finish"));
    EXPECT_TRUE(Flag("quest_show_bring_furmission_True"));
    // HasKey asks whether the key was written at all, which reading the flag could not tell from a
    // stored false.
    EXPECT_FALSE(DataStorageService::Instance().HasKey("quest_show_bring_furmission_False", false));

    // A record of another type under the same id replaces the held one and has flags of
    // its own.
    SubclassMissionQuest sameId = Quest("bring_fur", true);
    sameId.Type = "story";
    Push(sameId);
    // The flag is read right after the push with no frame run, so the queue handles the record
    // during the push. The type is now part of the key, hence "bring_fur" followed by "story".
    EXPECT_TRUE(Flag("quest_show_bring_furstory_True"));
    // A new record of another type is not taken on its addition, only when a push replaces it.
    SubclassMissionQuest added = Quest("new_fur", true);
    added.Type = "story";
    Push(added);
    EXPECT_FALSE(DataStorageService::Instance().HasKey("quest_show_new_furstory_True", false));
    Push(added);
    EXPECT_TRUE(Flag("quest_show_new_furstory_True"));
}

TEST_F(QuestDialogQueueTest, TheStoryLinesPlayBeforeTheDialogEachOnce) {
    LoadMap();
    // This pointer belongs to the loaded map, so the two lambdas that capture it are used before
    // the change to "Town" and not after it.
    engine::Transform* canvas = GameObject::Find("Canvas")->transform();
    // The story copies playing now (the template itself stays hidden).
    const auto playing = [canvas] {
        std::vector<std::string> lines;
        for (VDialogs* dialogs : canvas->GetComponentsInChildren<VDialogs>(false))
            lines.push_back(dialogs->transform()->Find("Message")->GetComponent<engine::Text>()->text());
        return lines;
    };
    const auto next = [this, canvas] {
        for (VDialogs* dialogs : canvas->GetComponentsInChildren<VDialogs>(false))
            dialogs->transform()->Find("Next")->GetComponent<engine::Button>()->onClick().Invoke();
        // A line waits for its speaker's icon, at most its limit; there is none here.
        RunFor({VDialogs::ICON_WAIT_LIMIT + 1.0});
    };
    // A completed quest with a story owes both its lines, first "start" and then "finish". The
    // second push must not queue them again, or the list would not be empty after two presses of
    // Next.
    Push(Quest("elder_call", true, true));
    Push(Quest("elder_call", true, true));
    RunFor({0.5});
    EXPECT_EQ(playing(), std::vector<std::string>{"line_start"}) << "one story window at a time";
    ASSERT_EQ(Copies().size(), 1u);
    EXPECT_FALSE(Copies()[0]->gameObject()->activeSelf()) << "the dialog waits for the story";
    next();
    EXPECT_EQ(playing(), std::vector<std::string>{"line_finish"});
    EXPECT_FALSE(Copies()[0]->gameObject()->activeSelf());
    next();
    EXPECT_TRUE(playing().empty());
    EXPECT_TRUE(Copies()[0]->gameObject()->activeSelf()) << "then the completed dialog";

    // The queue ends with the scene.
    ASSERT_TRUE(SceneManager::LoadScene("Town"));
    // One frame lets the scene change take effect, so the push that follows meets a queue that has
    // already stopped.
    RunFrames(1);
    Push(Quest("later_call", false));
    EXPECT_FALSE(DataStorageService::Instance().HasKey("quest_show_later_callmission_False", false))
        << "a stopped queue takes no more quests";
}

// Claiming the reward against the stand-in server: one batch, the claim first.
class QuestRewardClaimTest : public QuestDialogQueueTest {
protected:
    // The base fixture fills the caches first. The ticket is set before the client connects, and
    // the map is loaded later by the test, with the connection already up.
    void SetUp() override {
        QuestDialogQueueTest::SetUp();
        devserver::Fixtures data = devserver::Fixtures::Load(KESTROM_DEVSERVER_DATA);
        data.SetAnswer("profile.get_quest_reward",
                       json::array{json::parse(R"({"code":0,"reward":[{"id":"gold","count":50}]})")});
        server = std::make_unique<devserver::DevServer>(std::move(data));
        MainServerService::SetTicket(R"({"device_id":"dev-1","user_guid":"g-1"})");
        ASSERT_TRUE(test_support::StartMainServer(Host(), server->WebSocketUrl()));
    }
    // Calls sent outside a batch are left out, and the record grows through the whole test, so the
    // caller has to cut off what earlier cases sent.
    std::vector<std::string> BatchCommands() const {
        std::vector<std::string> commands;
        for (const auto& call : server->Calls())
            if (call.InBatch) commands.push_back(call.Procedure);
        return commands;
    }
    std::unique_ptr<devserver::DevServer> server;
};

TEST_F(QuestRewardClaimTest, TheClaimIsOneBatchWithTheReloadsItNeeds) {
    struct Case {
        const char* qid;
        std::vector<std::string> commands;
    };
    // The expected order is part of the check: the claim leads, and the reloads after it can then
    // include its effect. The first quest also reloads the town view, the second just the items.
    const Case cases[] = {
        {"wearing_item", {"profile.get_quest_reward", "profile.town.view", "profile.items.get"}},
        {"bring_fur", {"profile.get_quest_reward", "profile.items.get"}},
    };
    LoadMap();
    std::size_t before = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.qid);
        Push(Quest(c.qid, true));
        RunFrames(2);
        ASSERT_EQ(Copies().size(), 1u);
        QuestDialogPresenter& dialog = *Copies()[0];
        dialog.View()->CompleteButton()->onClick().Invoke();
        dialog.View()->CompleteButton()->onClick().Invoke();  // ignored: the button no longer reacts
        // The claim goes over the socket with virtual time still; then the dialog closes on it.
        ASSERT_TRUE(WaitFor([&] { return BatchCommands().size() > before; }, {10.0})) << Host().LogText();
        ASSERT_TRUE(test_support::RoundTrip(Host()));
        ASSERT_TRUE(RunUntil([] { return Copies().empty(); })) << Host().LogText();
        std::vector<std::string> commands = BatchCommands();
        // Drops the commands of earlier cases. The first case leaves 3, so `before` is 3; the
        // second sees 5 in the record, erases 3 and compares the remaining 2.
        commands.erase(commands.begin(), commands.begin() + static_cast<std::ptrdiff_t>(before));
        EXPECT_EQ(commands, c.commands);
        before += commands.size();
        EXPECT_EQ(QuestsCacheService::Instance().MissionQuestItems().Count(), 0)
            << "claimed quests leave the cache";
        // The expected count is the one in the server's item list, not the old count plus the
        // reward of 50. That is why both cases end at 1500.
        EXPECT_EQ(InventoryService::Instance().GetCountItem("gold"), 1500)
            << "the reloaded list is the inventory";
        EXPECT_EQ(InventoryService::Instance().GetCountItem("ring_1"), 1);
    }
}

}  // namespace
