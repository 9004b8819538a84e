/*
 * Drives the quest badge service straight from the cache and the local data storage, with no
 * server or map. A case stores a seen set or a last-met set, fills the cache, lets the first call
 * to Service() make the service from both, then changes quests or marks them and reads the badge,
 * the unseen keys and the stored text. That order matters, because the service reads its stored
 * data when it is made. The later cases cover its lifetime: creation on demand, replacement by
 * Reset, even from inside a listener, and a cache that starts afresh.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/storage/DataStorageService.h"
#include "engine/core/SceneManager.h"
#include "progress/IQuestNotices.h"
#include "progress/QuestsCacheService.h"
#include "support/TestHost.h"
#include "town/QuestsNotificationService.h"

namespace {

using S = NotificationState;
using Strings = std::vector<std::string>;

// The slot decides which held quest an update replaces: Daily("win", 0) takes the place of
// Daily("pvp", 0) and leaves slot 2 alone. The type gives the key its first letter, so "pvp" is
// tracked as "dpvp".
SubclassDailyQuest Daily(const std::string& qid, int slot, bool completed = false) {
    SubclassDailyQuest quest;
    quest.Qid = qid;
    quest.Type = "daily";
    quest.QuestIndex = slot;
    quest.IsCompleted = completed;
    return quest;
}

// Orders have no slot and are matched by id: sending Order("wood", true) updates the held wood
// order, while an id not yet held adds an order.
SubclassDailyOrder Order(const std::string& qid, bool completed = false) {
    SubclassDailyOrder quest;
    quest.Qid = qid;
    quest.Type = "order";
    quest.IsCompleted = completed;
    return quest;
}

SubclassMissionQuest Mission(const std::string& qid) {
    SubclassMissionQuest quest;
    quest.Qid = qid;
    quest.Type = "mission";
    return quest;
}

class QuestsNotificationServiceTest : public engine::testing::EngineTest {
protected:
    static QuestsCacheService& Cache() { return QuestsCacheService::Instance(); }
    // Daily slots 0 "pvp" and 2 "map" (slot 1 empty), the orders "wood" and "stone", one mission.
    static void HoldQuests() {
        Cache().UpdateQuests(std::vector{Mission("cave")}, std::vector{Daily("pvp", 0), Daily("map", 2)},
                             std::vector{Order("wood"), Order("stone")});
    }
    // Passing nullopt removes the key, which is not the same as storing an empty list: the cases
    // tell "nothing was ever saved" from "[]".
    static void Store(const char* key, const std::optional<std::string>& text) {
        if (text) {
            DataStorageService::Instance().SetText(key, *text, false);
        } else {
            DataStorageService::Instance().Delete(key, false);
        }
    }
    // The marker text can't be mistaken for a saved JSON list, so a missing key shows up plainly
    // in a comparison.
    static std::string Stored(const char* key) {
        return DataStorageService::Instance().GetText(key, false).value_or("(absent)");
    }
    // The first call makes the service, so stored data and quests that it should start from have
    // to be in place before this or Badge() is called.
    static QuestsNotificationService& Service() { return QuestsNotificationService::Instance(); }
    static S Badge() { return Service().AvaliableQuests().Value(); }

    // Stored sets are compared as text, so the keys must stand in the sorted order in which the
    // service saves them, without spaces.
    static constexpr const char* AllSeen = R"(["dmap","dpvp","ostone","owood"])";
};

// From the held quests and the stored seen set: the badge before, an event, the badge after and
// the seen set stored then.
TEST_F(QuestsNotificationServiceTest, EventsChangeTheBadgeAndTheStoredSeenSet) {
    struct Case {
        const char* name;
        const char* seenBefore;
        // Runs after the reset of its round and fetches the service and cache anew, so it can't
        // hold on to those of an earlier row.
        std::function<void()> event;
        S before;
        S after;
        const char* storedAfter;
    };
    // Two rules explain the rows. A key leaves the seen set when its quest is replaced, completed
    // or deleted, and the badge is New while a held daily quest or order has no key in the set.
    // Replacing "pvp" with "win" drops "dpvp" and leaves "dwin" unseen, so the badge lights;
    // deleting "pvp" drops the same key but leaves nothing unseen, so it stays off. In the mission
    // row the badge is New throughout because both orders are unseen.
    const std::vector<Case> cases = {
        {"the window marks an unseen order", R"(["dmap","dpvp","owood"])",
         [] { Service().SeeQuest(Order("stone")); }, S::New, S::Nothing, AllSeen},
        {"a seen order selected again changes nothing", AllSeen, [] { Service().SeeQuest(Order("wood")); },
         S::Nothing, S::Nothing, AllSeen},
        {"the daily tab was looked at", R"(["ostone","owood"])",
         [] {
             Service().SeeQuests({Daily("pvp", 0), Daily("map", 2)});
         },
         S::New, S::Nothing, AllSeen},
        {"mission quests are kept seen but never make the badge", R"(["dmap","dpvp"])",
         [] { Service().SeeQuests({Mission("cave")}); }, S::New, S::New, R"(["dmap","dpvp","mcave"])"},
        {"a daily slot takes another quest", AllSeen,
         [] { Cache().UpdateQuests(std::nullopt, std::vector{Daily("win", 0)}, std::nullopt); }, S::Nothing,
         S::New, R"(["dmap","ostone","owood"])"},
        {"a seen daily quest is completed", AllSeen,
         [] { Cache().UpdateQuests(std::nullopt, std::vector{Daily("pvp", 0, true)}, std::nullopt); },
         S::Nothing, S::New, R"(["dmap","ostone","owood"])"},
        {"the same daily quest sent again", AllSeen,
         [] { Cache().UpdateQuests(std::nullopt, std::vector{Daily("pvp", 0)}, std::nullopt); }, S::Nothing,
         S::Nothing, AllSeen},
        {"a seen order is completed", AllSeen,
         [] { Cache().UpdateQuests(std::nullopt, std::nullopt, std::vector{Order("wood", true)}); },
         S::Nothing, S::New, R"(["dmap","dpvp","ostone"])"},
        {"a claimed order leaves the cache", AllSeen, [] { Cache().DeleteQuest(Order("stone")); }, S::Nothing,
         S::Nothing, R"(["dmap","dpvp","owood"])"},
        {"a daily slot is emptied", AllSeen, [] { Cache().DeleteQuest(Daily("pvp", 0)); }, S::Nothing,
         S::Nothing, R"(["dmap","ostone","owood"])"},
    };
    for (const auto& c : cases) {
        // Gives each row a new service and cache; otherwise the seen set held in memory from the
        // row before would win over the text stored next.
        Host().ResetSingletons();
        Store(QuestsNotificationService::QUESTS_SEE_KEY, c.seenBefore);
        HoldQuests();
        EXPECT_EQ(Badge(), c.before) << c.name;
        std::vector<S> seen;
        // Subscribing delivers the current state at once, so the list is never empty when back()
        // is read below. An event that leaves the badge alone therefore gives one entry, and one
        // that changes it gives two.
        const auto followed = Service().AvaliableQuests().Subscribe([&](S state) { seen.push_back(state); });
        c.event();
        EXPECT_EQ(Badge(), c.after) << c.name;
        EXPECT_EQ(seen.back(), c.after) << c.name;
        EXPECT_EQ(seen.size(), c.before == c.after ? 1u : 2u) << c.name << ": a listener hears only changes";
        EXPECT_EQ(Stored(QuestsNotificationService::QUESTS_SEE_KEY), c.storedAfter) << c.name;
    }
}

TEST_F(QuestsNotificationServiceTest, TheUnseenKeysComeInTheOrderOfTheQuestsAndFollowTheMarks) {
    // "ogone" belongs to no held quest and "mcave" to a mission; neither may disturb the list of
    // unseen dailies and orders.
    Store(QuestsNotificationService::QUESTS_SEE_KEY, R"(["dmap","mcave","ogone"])");
    HoldQuests();
    EXPECT_EQ(Service().GetNotSee(), (Strings{"dpvp", "owood", "ostone"}));
    Service().SeeQuest(Order("wood"));
    EXPECT_EQ(Service().GetNotSee(), (Strings{"dpvp", "ostone"}));
    // Slot 1 was empty, so the new quest lands between "dpvp" and the seen "dmap", and its key
    // comes before the orders although it arrived last.
    Cache().UpdateQuests(std::nullopt, std::vector{Daily("arena", 1)}, std::nullopt);
    EXPECT_EQ(Service().GetNotSee(), (Strings{"dpvp", "darena", "ostone"}));

    EXPECT_EQ(QuestsNotificationService::GetQuestHash(Mission("cave")), "mcave");
    SubclassBaseQuest odd;
    odd.Qid = "x";
    // A type without a letter of its own gives one fixed key that leaves out the id, so all such
    // quests share a single entry in the seen set.
    odd.Type = "weekly";
    EXPECT_EQ(QuestsNotificationService::GetQuestHash(odd), "unknown_type");
    // Every entry, empty slots too; the cache counts no daily quest as completed.
    Cache().UpdateQuests(std::nullopt, std::nullopt, std::vector{Order("wood", true)});
    EXPECT_EQ(Service().ComplitedQuests(), 1);
    // Three daily slots, one mission and two orders, less the completed wood order, make 5.
    EXPECT_EQ(Service().ProccesingQuests(), 3 + 1 + 2 - 1);
}

// The daily quests and orders against the set last met: the news flag at start and what is
// stored of the set.
TEST_F(QuestsNotificationServiceTest, TheNewsOfNewDailyQuestsIsRaisedWhenTheirSetChanged) {
    struct Case {
        const char* name;
        std::optional<std::string> lastBefore;
        // When false, the cache stays empty after the reset, as it is for a player without quests.
        bool quests;
        bool news;
        const char* storedAfter;
    };
    // The comparison is of sets, not lists. In the second row the same four keys in another order
    // raise no news and the stored text stays untouched. In the third "ostone" is new, so the flag
    // goes up and the list is rewritten in quest order. An emptied set is saved as "[]", but if
    // nothing was stored before, nothing is written.
    const std::vector<Case> cases = {
        {"first run with quests", std::nullopt, true, true, R"(["dpvp","dmap","owood","ostone"])"},
        {"the same set, another order", R"(["ostone","dmap","owood","dpvp"])", true, false,
         R"(["ostone","dmap","owood","dpvp"])"},
        {"one order more", R"(["dpvp","dmap","owood"])", true, true, R"(["dpvp","dmap","owood","ostone"])"},
        {"no quests any more: no news, the empty set kept", R"(["dpvp"])", false, false, "[]"},
        {"no quests, none before", std::nullopt, false, false, "(absent)"},
    };
    for (const auto& c : cases) {
        Host().ResetSingletons();
        Store(QuestsNotificationService::LAST_DAYLI_AND_ORDER_QUEST_AFTER_LAUNCHE_KEY, c.lastBefore);
        if (c.quests) HoldQuests();
        // This call makes the service, which compares and saves the set, so it has to come before
        // the stored text is read.
        EXPECT_EQ(Service().AvaliableNewDailyAndOrderQuestsAfterLaunche(), c.news) << c.name;
        EXPECT_EQ(Stored(QuestsNotificationService::LAST_DAYLI_AND_ORDER_QUEST_AFTER_LAUNCHE_KEY),
                  c.storedAfter)
            << c.name;
    }
}

TEST_F(QuestsNotificationServiceTest, TheNewsStaysUntilTheTownHasLookedAndIsNotRaisedAgainInTheRun) {
    // Made before the quests arrive: their arrival is the change.
    EXPECT_FALSE(Service().AvaliableNewDailyAndOrderQuestsAfterLaunche());
    HoldQuests();
    EXPECT_TRUE(Service().AvaliableNewDailyAndOrderQuestsAfterLaunche());
    // A further change while the news is still up must not take it down; only the setter used
    // below does that.
    Cache().UpdateQuests(std::nullopt, std::nullopt, std::vector{Order("clay")});
    EXPECT_TRUE(Service().AvaliableNewDailyAndOrderQuestsAfterLaunche());

    const auto notices = IQuestNotices::Installed();
    ASSERT_EQ(notices.get(), &Service());
    notices->SetAvaliableNewDailyAndOrderQuestsAfterLaunche(false);
    EXPECT_FALSE(notices->AvaliableNewDailyAndOrderQuestsAfterLaunche());
    // "iron" is a new key and would count as a change, but the news has already been raised and
    // lowered in this run.
    Cache().UpdateQuests(std::nullopt, std::nullopt, std::vector{Order("iron")});
    EXPECT_FALSE(notices->AvaliableNewDailyAndOrderQuestsAfterLaunche()) << "once per run";
}

TEST_F(QuestsNotificationServiceTest, TheFirstAskerMakesTheServiceFromTheStoredSeenSet) {
    Store(QuestsNotificationService::QUESTS_SEE_KEY, AllSeen);
    HoldQuests();
    // Service() must not be called before this line, since it would make the service itself and
    // Installed() would no longer be null.
    EXPECT_EQ(IQuestNotices::Installed(), nullptr) << "nothing makes it without the start-up's creator";
    QuestsNotificationService::InstallCreator();
    const auto notices = IQuestNotices::Installed();
    ASSERT_NE(notices, nullptr);
    EXPECT_EQ(notices.get(), &Service());
    EXPECT_EQ(notices->AvaliableQuests().Value(), S::Nothing);
    EXPECT_TRUE(notices->GetNotSee().empty());
}

// The player's data wiped, then a fresh service: every quest is new again, and the replaced one
// no longer follows the quests (it would store its old seen set over the wiped one).
TEST_F(QuestsNotificationServiceTest, AResetStartsFromTheWipedDataAndTheOldServiceFallsSilent) {
    Store(QuestsNotificationService::QUESTS_SEE_KEY, AllSeen);
    HoldQuests();
    ASSERT_EQ(Badge(), S::Nothing);
    // Kept beyond the reset so that the replaced service can still be called and its badge read at
    // the end.
    const auto old = IQuestNotices::Installed();
    const auto oldBadge = old->AvaliableQuests();
    // Has to come before Reset, because the new service loads whatever is stored at that moment.
    DataStorageService::Instance().Delete(QuestsNotificationService::QUESTS_SEE_KEY, false);

    QuestsNotificationService::Reset();
    EXPECT_NE(IQuestNotices::Installed(), old);
    EXPECT_EQ(Badge(), S::New);
    // The new service has seen nothing, so completing the order prunes nothing and saves nothing.
    // The old one, if it still listened, would drop "owood", save the other three keys and turn
    // its badge to New; the checks below would show both.
    Cache().UpdateQuests(std::nullopt, std::nullopt, std::vector{Order("wood", true)});
    EXPECT_EQ(Stored(QuestsNotificationService::QUESTS_SEE_KEY), "(absent)");
    EXPECT_EQ(oldBadge.Value(), S::Nothing);
    old->SeeQuests({Order("stone")});
    EXPECT_EQ(Stored(QuestsNotificationService::QUESTS_SEE_KEY), "(absent)");
}

TEST_F(QuestsNotificationServiceTest, ABadgeListenerMayReplaceTheServiceWhileItIsTold) {
    Store(QuestsNotificationService::QUESTS_SEE_KEY, AllSeen);
    HoldQuests();
    int resets = 0;
    // The listener hears Nothing at once and returns, then replaces the service on the first New.
    // It follows the old service's badge, so the New of the replacement doesn't reach it and the
    // count stays at 1.
    const auto followed = Service().AvaliableQuests().Subscribe([&](S state) {
        if (state != S::New) return;
        ++resets;
        QuestsNotificationService::Reset();
    });
    // The completed order makes the badge New and prunes the seen set, whose save comes after
    // the listeners: the replaced service must neither run on nor save.
    DataStorageService::Instance().Delete(QuestsNotificationService::QUESTS_SEE_KEY, false);
    Cache().UpdateQuests(std::nullopt, std::nullopt, std::vector{Order("wood", true)});
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(Stored(QuestsNotificationService::QUESTS_SEE_KEY), "(absent)");
    EXPECT_EQ(Badge(), S::New);
}

// The cache starts afresh when the first scene is loaded again (a reload after an error); the
// seen set is still pruned from its new lists.
TEST_F(QuestsNotificationServiceTest, PruningFollowsTheCacheAcrossAReloadOfTheFirstScene) {
    Store(QuestsNotificationService::QUESTS_SEE_KEY, AllSeen);
    HoldQuests();
    // Reading the badge also makes the service before the reload, so the same service has to carry
    // on with the fresh cache.
    ASSERT_EQ(Badge(), S::Nothing);
    engine::SceneManager::RegisterScene(QuestsCacheService::PRELOADER_SCENE, [] {});
    ASSERT_TRUE(engine::SceneManager::LoadScene(QuestsCacheService::PRELOADER_SCENE));
    RunFrames(1);
    // The same quests come back and the badge stays off, which shows that the emptied cache did
    // not cost the seen set its keys.
    HoldQuests();
    EXPECT_EQ(Badge(), S::Nothing);
    Cache().UpdateQuests(std::nullopt, std::nullopt, std::vector{Order("wood", true)});
    EXPECT_EQ(Badge(), S::New);
    EXPECT_EQ(Stored(QuestsNotificationService::QUESTS_SEE_KEY), R"(["dmap","dpvp","ostone"])");
}

}  // namespace
