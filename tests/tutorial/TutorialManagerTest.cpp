#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "progress/QuestsCacheService.h"
#include "tutorial/FlaggedTutorialContainer.h"
#include "tutorial/QuestConditionManager.h"
#include "tutorial/TutorialFixture.h"
#include "ui/hooks/TutorialSplashes.h"
#include "ui/windows/WindowsService.h"

namespace {

using tutorial_test::Set;
using Texts = std::vector<std::string>;

Texts Sorted(Texts texts) {
    std::sort(texts.begin(), texts.end());
    return texts;
}

class TutorialManagerTest : public tutorial_test::TutorialTest {
protected:
    void SetUp() override {
        TutorialTest::SetUp();
        BuildScene();
        TutorialSplashes::SetAction([] { TutorialManager::Instance()->ShowSplashes(); });
    }
    // The help button: what it brings up, dismissed again.
    Texts Help() {
        TutorialSplashes::Show();
        Settle();
        Texts shown = ShownTexts();
        DismissAll();
        return shown;
    }
};

// Registrations stack up; the help button shows the most recent one still registered.
TEST_F(TutorialManagerTest, TheHelpButtonShowsTheMostRecentRegisteredSet) {
    TutorialContainer* a = Window("A", {"a"});
    TutorialContainer* b = Window("B", {"b", "c"});
    MarkShown("A");
    MarkShown("B");
    struct Step {
        const char* what;
        std::function<void()> act;
        Texts help;
    };
    const std::vector<Step> steps = {
        {"nothing registered", [] {}, {}},
        {"A shown", [a] { a->gameObject()->SetActive(true); }, {"a"}},
        {"B shown over A", [b] { b->gameObject()->SetActive(true); }, {"b", "c"}},
        {"B hidden", [b] { b->gameObject()->SetActive(false); }, {"a"}},
        {"A hidden", [a] { a->gameObject()->SetActive(false); }, {}},
    };
    for (const Step& step : steps) {
        step.act();
        RunFrames(1);
        EXPECT_EQ(Help(), step.help) << step.what;
        EXPECT_FALSE(overlay->IsVisible()) << step.what;
    }
    EXPECT_EQ(a->SplashesId(), TutorialContainer::DEFAULT_SPLASHES_ID);
    EXPECT_TRUE(TutorialManager::Instance()->Stack().empty());
}

// A container's set shows by itself at its first enable for the player, and only then,
// until its flag is reset; the help button shows it whenever asked.
TEST_F(TutorialManagerTest, ASetShowsByItselfOncePerPlayerAndAgainOnTheHelpButton) {
    TutorialContainer* a = Window("Quests", {"a"});
    const auto show = [&] {
        a->gameObject()->SetActive(true);
        Settle();
        const Texts shown = ShownTexts();
        DismissAll();
        a->gameObject()->SetActive(false);
        return shown;
    };
    EXPECT_EQ(Flag("Quests"), -1);
    EXPECT_EQ(show(), Texts{"a"}) << "the first time";
    EXPECT_EQ(Flag("Quests"), 1);
    EXPECT_EQ(show(), Texts{}) << "the second time";
    a->gameObject()->SetActive(true);
    EXPECT_EQ(Help(), Texts{"a"});
    EXPECT_EQ(Help(), Texts{"a"}) << "every press";
    a->gameObject()->SetActive(false);
    a->ResetIsShownFlag();
    EXPECT_EQ(Flag("Quests"), -1);
    EXPECT_EQ(show(), Texts{"a"}) << "after the reset";
    EXPECT_EQ(Flag("Quests"), 1);
}

// Two windows first shown in the same frame each show their own set once, each under its
// own busy request, both released.
TEST_F(TutorialManagerTest, TwoWindowsAskingAtOnceEachShowTheirSet) {
    TutorialContainer* a = Window("A", {"a"});
    TutorialContainer* b = Window("B", {"b"});
    a->gameObject()->SetActive(true);
    b->gameObject()->SetActive(true);
    EXPECT_EQ(a->SplashesId(), TutorialManager::FIRST_ID);
    EXPECT_EQ(b->SplashesId(), TutorialManager::FIRST_ID + 1);
    EXPECT_TRUE(overlay->IsVisible());
    Settle();
    EXPECT_EQ(Sorted(ShownTexts()), (Texts{"a", "b"}));
    EXPECT_FALSE(overlay->IsVisible());
    EXPECT_EQ(Flag("A"), 1);
    EXPECT_EQ(Flag("B"), 1);
    DismissAll();
    EXPECT_EQ(Help(), Texts{"b"});
}

// One busy request for a whole set; a splash that does not load is logged and skipped, the
// request is released and the set's other splashes still show.
TEST_F(TutorialManagerTest, ASplashThatFailsToLoadReleasesTheBusyRequestAndTheRestShows) {
    struct Case {
        Texts set;
        Texts shown;
        std::vector<std::string> logged;
    };
    const std::vector<Case> cases = {
        {{"a", "b"}, {"a", "b"}, {}},
        {{"absent", "a"}, {"a"}, {"\"absent\""}},
        {{"a", "absent", "b"}, {"a", "b"}, {"\"absent\""}},
        {{"plain"}, {}, {"\"plain\""}},
        {{"absent", "plain"}, {}, {"\"absent\"", "\"plain\""}},
    };
    bool first = true;
    for (const Case& c : cases) {
        const std::string what = ::testing::PrintToString(c.set);
        Host().ClearLog();
        TutorialManager::Instance()->ShowSplashes(Set(c.set), nullptr);
        // Later sets come from the bundle loaded already, and may arrive at once.
        if (std::exchange(first, false)) {
            EXPECT_TRUE(overlay->IsVisible()) << what;
        }
        Settle();
        EXPECT_FALSE(overlay->IsVisible()) << what;
        EXPECT_EQ(Sorted(ShownTexts()), Sorted(c.shown)) << what;
        for (const std::string& id : c.logged)
            EXPECT_EQ(Host().CountLog("[Tutorial] the splash " + id), 1) << what;
        DismissAll();
        EXPECT_TRUE(Splashes().empty()) << what;
    }
    // The busy count is back at nothing: one more request shows and hides the overlay again.
    overlay->SetIsVisible(true);
    EXPECT_TRUE(overlay->IsVisible());
    overlay->SetIsVisible(false);
    EXPECT_FALSE(overlay->IsVisible());
}

TEST_F(TutorialManagerTest, AnEmptySetRaisesNoBusyRequestAndShowsNothing) {
    TutorialManager::Instance()->ShowSplashes(std::vector<TutorialSplashInfo>{}, nullptr);
    EXPECT_FALSE(overlay->IsVisible());
    RunFrames(3);
    EXPECT_TRUE(Splashes().empty());
}

// The splashes of a set are created together once all have loaded, queued as modal windows
// in set order; dismissing one destroys that one only and lets the next open.
TEST_F(TutorialManagerTest, ASetOpensAsModalWindowsInOrder) {
    TutorialManager::Instance()->ShowSplashes(Set({"a", "b"}), nullptr);
    ASSERT_TRUE(RunUntil([] { return !Splashes().empty(); }));
    EXPECT_EQ(Splashes().size(), 2u) << "both in the same frame";
    RunFrames(2);
    const auto open = [] {
        Texts texts;
        for (VSplash* splash : Splashes())
            if (splash->gameObject()->activeInHierarchy())
                texts.push_back(splash->GetComponentInChildren<engine::Text>(true)->text());
        return texts;
    };
    EXPECT_EQ(open(), Texts{"a"}) << "the modal first holds the second back";
    for (VSplash* splash : Splashes())
        if (splash->gameObject()->activeInHierarchy()) splash->OnOkGUIHandle();
    RunFrames(2);
    EXPECT_EQ(ShownTexts(), Texts{"b"});
    EXPECT_EQ(open(), Texts{"b"});
}

// Splashes go under the canvas's "Tutorials Container", or the canvas itself without one.
TEST_F(TutorialManagerTest, SplashesGoUnderTheTutorialsContainerOrTheDefaultCanvas) {
    for (const bool withChild : {true, false}) {
        if (!withChild) {
            engine::Object::Destroy(tutorials->gameObject());
            RunFrames(1);
        }
        TutorialContainer* window = Window(withChild ? "With" : "Without", {"a"});
        window->gameObject()->SetActive(true);
        Settle();
        const std::vector<VSplash*> splashes = Splashes();
        ASSERT_EQ(splashes.size(), 1u) << withChild;
        EXPECT_EQ(splashes[0]->transform()->parent(), withChild ? tutorials : canvas) << withChild;
        DismissAll();
    }
}

// A given set shows without staying registered; ids keep growing.
TEST_F(TutorialManagerTest, AGivenSetShowsWithoutStayingRegistered) {
    TutorialContainer* a = Window("A", {"a"});
    MarkShown("A");
    a->gameObject()->SetActive(true);
    TutorialManager::Instance()->ShowSplashes(TutorialSplashInfo{"c", 0, ""}, nullptr);
    Settle();
    EXPECT_EQ(ShownTexts(), Texts{"c"});
    DismissAll();
    EXPECT_EQ(Help(), Texts{"a"});
    EXPECT_EQ(TutorialManager::Instance()->Push(Set({"b"}), nullptr), TutorialManager::FIRST_ID + 2);
}

// The manager going while a set loads: nothing of it is created and its busy request ends.
TEST_F(TutorialManagerTest, AManagerDestroyedWhileLoadingCreatesNothingAndReleasesTheBusyRequest) {
    TutorialManager* manager = TutorialManager::Instance();
    manager->ShowSplashes(Set({"a", "b"}), nullptr);
    EXPECT_TRUE(overlay->IsVisible());
    engine::Object::Destroy(manager->gameObject());
    EXPECT_FALSE(overlay->IsVisible());
    RunFrames(30);
    EXPECT_TRUE(Splashes().empty());
    EXPECT_NE(TutorialManager::Instance(), nullptr) << "a new one on the next use";
}

// A container outliving its manager registers with the next one and leaves it again.
TEST_F(TutorialManagerTest, AContainerOutlivingItsManagerRegistersAndPopsWithTheNextOne) {
    TutorialContainer* a = Window("A", {"a"});
    MarkShown("A");
    a->gameObject()->SetActive(true);
    engine::Object::Destroy(TutorialManager::Instance()->gameObject());
    RunFrames(1);
    a->gameObject()->SetActive(false);
    a->gameObject()->SetActive(true);
    EXPECT_EQ(TutorialManager::Instance()->Stack().size(), 1u);
    EXPECT_EQ(Help(), Texts{"a"});
    a->gameObject()->SetActive(false);
    EXPECT_TRUE(TutorialManager::Instance()->Stack().empty());
}

// The quest-conditioned containers register (and show) only on their quest's state.
TEST_F(TutorialManagerTest, QuestConditionsDecideWhetherAContainerRegistersOrShows) {
    const auto quest = [](const char* qid, bool completed) {
        SubclassMissionQuest q;
        q.Qid = qid;
        q.IsCompleted = completed;
        return q;
    };
    struct Case {
        const char* what;
        std::vector<SubclassMissionQuest> held;
        bool conditionRegisters;
        bool closingShows;
    };
    const std::vector<Case> cases = {
        {"held open", {quest("winning_with_item", false)}, true, true},
        {"held completed", {quest("winning_with_item", true)}, false, false},
        {"not held", {quest("other", false)}, false, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        QuestsCacheService::Instance().UpdateMissionQuests(c.held);
        engine::GameObject* object = SceneUi::Ui("Condition" + std::to_string(n), canvas);
        object->SetActive(false);
        auto* condition = object->AddComponent<QuestConditionManager>();
        condition->SetQuest("winning_with_item", false);
        condition->SetSplashes(Set({"a"}));
        object->SetActive(true);
        EXPECT_EQ(condition->SplashesId() != TutorialContainer::DEFAULT_SPLASHES_ID, c.conditionRegisters)
            << c.what;
        Settle();
        EXPECT_EQ(ShownTexts().size(), c.conditionRegisters ? 1u : 0u) << c.what;
        DismissAll();
        object->SetActive(false);

        DataStorageService::Instance().Delete(BarrackClosingTutorialContainer::DataStorageKey, false);
        engine::GameObject* closingObject = SceneUi::Ui("Closing" + std::to_string(n++), canvas);
        closingObject->SetActive(false);
        auto* closing = closingObject->AddComponent<BarrackClosingTutorialContainer>();
        closing->SetSplashes(Set({"b"}));
        closingObject->SetActive(true);
        EXPECT_NE(closing->SplashesId(), TutorialContainer::DEFAULT_SPLASHES_ID)
            << c.what << ": always registered";
        Settle();
        EXPECT_EQ(ShownTexts(), c.closingShows ? Texts{"b"} : Texts{}) << c.what;
        EXPECT_EQ(DataStorageService::Instance().Get<int>(BarrackClosingTutorialContainer::DataStorageKey, -1,
                                                          false),
                  c.closingShows ? 1 : -1)
            << c.what;
        DismissAll();
        closingObject->SetActive(false);
    }
}

}  // namespace
