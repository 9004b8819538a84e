/*
 * Checks how the quest cache merges server answers and pushes into its observable collections, and
 * how it answers completion questions from memory or from the server. The service is a singleton,
 * and the tests count on finding it empty at their start. Merge tests usually attach a
 * CollectionLog once the starting quests are in place, so its lines describe the later step alone,
 * and CountChanges follows the service's own change event separately. Query tests add a fake game
 * server, ask through the same service and count the requests that arrive. Known shows what the
 * cache can answer at once.
 */
#include "progress/QuestsCacheService.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "net/api/ProfileAchievementsGetResponse.h"
#include "net/api/ProfileEventsResponse.h"
#include "net/api/ProfileGetQuestsAndAchievementsResponse.h"
#include "net/api/ServerErrorException.h"
#include "progress/CollectionLog.h"
#include "support/RecordFixture.h"
#include "support/ServerHarness.h"
#include "support/TestHost.h"

namespace {

using Strings = std::vector<std::string>;

// Type is set to match the quest class because DeleteQuest goes by it: once a quest is passed as a
// SubclassBaseQuest, that string is what tells a mission from an order.
template <class Q>
Q Quest(const std::string& qid, bool completed = false, bool rewarded = false) {
    Q quest;
    quest.Qid = qid;
    quest.IsCompleted = completed;
    quest.IsRewarded = rewarded;
    if constexpr (std::is_same_v<Q, SubclassMissionQuest>) quest.Type = "mission";
    if constexpr (std::is_same_v<Q, SubclassDailyOrder>) quest.Type = "order";
    if constexpr (std::is_same_v<Q, SubclassDailyQuest>) quest.Type = "daily";
    return quest;
}

// A daily quest is placed by its QuestIndex and not by its order of arrival, so the index has to
// be given with it.
SubclassDailyQuest Daily(const std::string& qid, int index) {
    auto quest = Quest<SubclassDailyQuest>(qid);
    quest.QuestIndex = index;
    return quest;
}

// The name is built from the qid, "name_a" for "a", so that a test can see whether a merge took
// over the pushed name. The goal is fixed at 10, so the current value alone tells the progress.
SubclassAchievements Achievement(const std::string& qid, int current, bool completed = false) {
    SubclassAchievements achievement;
    achievement.Qid = qid;
    achievement.Name = "name_" + qid;
    achievement.CurrentValue = current;
    achievement.ReachValue = 10;
    achievement.IsCompleted = completed;
    return achievement;
}

class QuestsCacheTest : public engine::testing::EngineTest {
protected:
    QuestsCacheService& Cache() { return QuestsCacheService::Instance(); }

    // Starts the count from the moment of the call, so it belongs after any starting data whose
    // change events should not be counted. The subscription is kept in a member so that it lasts
    // beyond this method.
    int CountChanges() {
        _changes = Cache().OnQuestsChanged().Add([this] { ++_changed; });
        return _changed;
    }
    int Changed() const { return _changed; }

    // What the cache knows of a mission quest's completion without asking the server: no
    // session is running, so a question that goes to the server fails.
    std::optional<bool> Known(const std::string& qid) {
        // Filled only if the answer arrives while Subscribe is still running. So nullopt means
        // that nothing is cached for the qid, while false means that a negative answer is cached.
        std::optional<bool> known;
        Cache().IsCompletedMissionQuest(qid).Subscribe([&](bool value) { known = value; },
                                                       [](std::exception_ptr) {});
        return known;
    }

private:
    rx::Disposable _changes;
    int _changed = 0;
};

// The start-up's fill from "profile.get_quests_and_achievements", then the pushes.
TEST_F(QuestsCacheTest, FillsFromTheStartUpAnswerAndMergesThePushes) {
    const auto progress = LoadRecordFixture("progress.json");
    const auto answer = BaseResponse::Parse<ProfileGetQuestsAndAchievementsResponse>(
        progress.at("profile.get_quests_and_achievements"));
    CountChanges();

    // Setting the reset time raises no change event, and neither does UpdateAchivements. The
    // single change expected below comes from UpdateQuests, which raises one event for its three
    // lists together.
    Cache().OrderResetTime = answer.DailyOrderResetTime;
    Cache().UpdateQuests(answer.MissionQuest, answer.DailyQuest, answer.DailyOrder);
    Cache().UpdateAchivements(answer.Achievements, answer.AchievementGroups);

    EXPECT_EQ(Changed(), 1);
    EXPECT_EQ(Cache().OrderResetTime, 43170);
    // Slot 2 first pads the row; the waiting slot (empty qid) then fills slot 0.
    EXPECT_EQ(Keys(Cache().DailyQuestItems()), (Strings{"", "-", "daily_pvp_1"}));
    // Slot 0 holds a real quest record whose qid is empty, which Keys prints as an empty string.
    // The dash in slot 1 is a place padded in without a quest.
    EXPECT_EQ(Cache().DailyQuestItems()[0]->TimeToReset, 1200);
    EXPECT_EQ(Keys(Cache().MissionQuestItems()), (Strings{"helping_ice_fairy"}));
    EXPECT_EQ(Cache().MissionCompletedQuestCount(), 1);
    EXPECT_EQ(Keys(Cache().OrderQuestItems()), (Strings{"order_wood_3"}));
    EXPECT_EQ(Cache().OrderCompletedQuestsCount(), 1);
    EXPECT_EQ(Cache().DailyCompletedQuestCount(), 0);
    // Merging a completed mission quest also records its completion, so the question is answered
    // here with no server involved.
    EXPECT_EQ(Known("helping_ice_fairy"), true);
    ASSERT_TRUE(Cache().Groups().has_value());
    EXPECT_EQ(Cache().Groups()->at(0).Group, "battles");

    const auto push = RecordJson::FromJson<ProfileEventsResponse>(progress.at("player event QuestsChanges"));
    Cache().UpdateQuests(push.MissionQuest, push.DailyQuest, push.DailyOrder);
    EXPECT_EQ(Changed(), 2);
    // The pushed daily quest took over its slot in place, now completed, and the new mission quest
    // was appended behind the one already held.
    EXPECT_TRUE(Cache().DailyQuestItems()[2]->IsCompleted);
    EXPECT_EQ(Keys(Cache().MissionQuestItems()), (Strings{"helping_ice_fairy", "helping_stone_golem"}));

    // Taken before the second answer, so that comparing it with a later lookup shows whether the
    // record was updated or exchanged. Code that keeps such a record sees the new values without
    // looking it up again.
    const auto held = Cache().GetAchievementById("win_10");
    const auto achievements = BaseResponse::Parse<ProfileAchievementsGetResponse>(
        progress.at("profile.achievements.get without groups"));
    Cache().UpdateAchivements(achievements.Achievements, achievements.AchievementGroups);
    EXPECT_EQ(Cache().GetAchievementById("win_10"), held);  // merged into the held record
    EXPECT_EQ(held->CurrentValue, 8);
    EXPECT_EQ(held->Name, "ach_win_10");
    ASSERT_TRUE(Cache().Groups().has_value());  // absent groups keep the held ones
    EXPECT_EQ(Cache().Groups()->size(), 1u);
    EXPECT_EQ(Changed(), 2);  // achievements raise nothing
}

// The held quests are merged before the log is attached and the pushed ones after it. An event
// line gives the action, the index and the qid: "replace 2 C>C" puts a new C in place of the old
// one at index 2, and "move 2>0 C" takes it from index 2 to the front.
struct MergeCase {
    const char* name;
    std::vector<SubclassMissionQuest> held;
    // Must not be empty, because the test asks about the completion of its last quest.
    std::vector<SubclassMissionQuest> pushed;
    Strings events;
    Strings order;
    int completedCount;
    std::optional<bool> known;  // of the last pushed qid
};

class MissionMerge : public QuestsCacheTest, public ::testing::WithParamInterface<MergeCase> {};

// The cases share one rule. A quest whose qid is held is replaced where it stands, even if it
// arrives rewarded, and an unknown one is appended unless it is already rewarded. Completed quests
// are then moved ahead of the open ones, and a quest already in a fitting place gets no move
// event.
TEST_P(MissionMerge, ReplacesAppendsSkipsAndSortsCompletedFirst) {
    const auto& c = GetParam();
    Cache().UpdateMissionQuests(c.held);
    CollectionLog<SubclassMissionQuest> log(Cache().MissionQuestItems());

    Cache().UpdateMissionQuests(c.pushed);

    EXPECT_EQ(log.Lines, c.events);
    EXPECT_EQ(Keys(Cache().MissionQuestItems()), c.order);
    // The count follows the flags of the quests held now, while Known asks the separate completion
    // record. The two can differ, as in the last case, where the count is 0 and the record still
    // says true.
    EXPECT_EQ(Cache().MissionCompletedQuestCount(), c.completedCount);
    EXPECT_EQ(Known(c.pushed.back().Qid), c.known);
}

using M = SubclassMissionQuest;
// The second case needs tracing. C is held as completed, so the first merge has already put it in
// front and the row is C, A, B when the log starts. A is therefore replaced at index 1, and as a
// completed quest behind C it already stands where it belongs. In the fourth case R is refused
// before it is recorded, so its completion stays unknown although it arrived completed.
INSTANTIATE_TEST_SUITE_P(Cases, MissionMerge,
                         ::testing::Values(MergeCase{"CompletingTheLastMovesItFirst",
                                                     {Quest<M>("A"), Quest<M>("B"), Quest<M>("C")},
                                                     {Quest<M>("C", true)},
                                                     {"replace 2 C>C", "move 2>0 C"},
                                                     {"C", "A", "B"},
                                                     1,
                                                     true},
                                           MergeCase{"ASecondCompletionStaysBehindTheFirst",
                                                     {Quest<M>("A"), Quest<M>("B"), Quest<M>("C", true)},
                                                     {Quest<M>("A", true)},
                                                     {"replace 1 A>A"},
                                                     {"C", "A", "B"},
                                                     2,
                                                     true},
                                           MergeCase{"ANewCompletedQuestIsAppendedThenMoved",
                                                     {Quest<M>("A")},
                                                     {Quest<M>("B", true)},
                                                     {"add 1 B", "move 1>0 B"},
                                                     {"B", "A"},
                                                     1,
                                                     true},
                                           MergeCase{"ANewRewardedQuestIsSkippedAndNotRecorded",
                                                     {Quest<M>("A")},
                                                     {Quest<M>("R", true, true)},
                                                     {},
                                                     {"A"},
                                                     0,
                                                     std::nullopt},
                                           MergeCase{"AHeldQuestArrivingRewardedIsReplaced",
                                                     {Quest<M>("A"), Quest<M>("B")},
                                                     {Quest<M>("B", true, true)},
                                                     {"replace 1 B>B", "move 1>0 B"},
                                                     {"B", "A"},
                                                     1,
                                                     true},
                                           MergeCase{"ANoLongerCompletedQuestKeepsItsPlaceAndItsRecord",
                                                     {Quest<M>("A", true), Quest<M>("B")},
                                                     {Quest<M>("A")},
                                                     {"replace 0 A>A"},
                                                     {"A", "B"},
                                                     0,
                                                     true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QuestsCacheTest, WarnsOfARewardedNewMissionQuest) {
    // The quest is rewarded but not completed, so the reward flag alone is enough for it to be
    // skipped. The warning names the qid.
    Cache().UpdateMissionQuests(std::vector<M>{Quest<M>("taken", false, true)});
    EXPECT_TRUE(HasLog("Добавляется квест с забранной наградой taken, пропускаем"));
}

TEST_F(QuestsCacheTest, OrdersTakeRewardedNewOnesAndSortTheSameWay) {
    using O = SubclassDailyOrder;
    Cache().UpdateOrderQuests(std::vector<O>{Quest<O>("a"), Quest<O>("b")});
    CollectionLog<O> log(Cache().OrderQuestItems());

    // Sorting waits until the whole push is merged. First r is appended at index 2, then a is
    // replaced at index 0, and only then does r move from 2 to 1, behind a, which is already in
    // front. The rewarded r is accepted here, where a mission quest would be skipped with a
    // warning.
    Cache().UpdateOrderQuests(std::vector<O>{Quest<O>("r", true, true), Quest<O>("a", true)});

    EXPECT_EQ(log.Lines, (Strings{"add 2 r", "replace 0 a>a", "move 2>1 r"}));
    EXPECT_EQ(Keys(Cache().OrderQuestItems()), (Strings{"a", "r", "b"}));
    EXPECT_EQ(Cache().OrderCompletedQuestsCount(), 2);
    EXPECT_FALSE(HasLog("пропускаем"));
}

TEST_F(QuestsCacheTest, DailyQuestsFillSlotsByIndexAndDeletionEmptiesTheSlot) {
    CollectionLog<SubclassDailyQuest> log(Cache().DailyQuestItems());
    CountChanges();

    // Index 3 in an empty row makes the cache add empty places for slots 0 to 3 first and then put
    // the quest into the last one, so that an index is also a position. The quest with index -1 is
    // dropped without an event.
    Cache().UpdateDailyQuests(std::vector<SubclassDailyQuest>{Daily("d3", 3), Daily("bad", -1)});
    EXPECT_EQ(log.Lines, (Strings{"add 0 -", "add 1 -", "add 2 -", "add 3 -", "replace 3 ->d3"}));

    log.Lines.clear();
    // Deleting puts an empty place where the quest was instead of removing the slot. The row keeps
    // its four places, and quests in later slots would keep their indexes.
    EXPECT_TRUE(Cache().DeleteQuest(Daily("d3", 3)));
    EXPECT_EQ(log.Lines, (Strings{"replace 3 d3>-"}));
    EXPECT_EQ(Cache().DailyQuestItems().Count(), 4);
    // This one change comes from DeleteQuest; UpdateDailyQuests called on its own raised none,
    // although the count was already running.
    EXPECT_EQ(Changed(), 1);

    // No slot to empty beyond the row.
    EXPECT_FALSE(Cache().DeleteQuest(Daily("far", 9)));
    EXPECT_EQ(Changed(), 1);

    // An index no row could hold is not placed at all.
    log.Lines.clear();
    // The limit is exclusive, so an index equal to MAX_DAILY_SLOTS is already refused. The range
    // has to be checked before padding, since padding up to the largest int would try to add
    // billions of empty places.
    Cache().UpdateDailyQuests(std::vector<SubclassDailyQuest>{
        Daily("huge", std::numeric_limits<int>::max()), Daily("far", QuestsCacheService::MAX_DAILY_SLOTS)});
    EXPECT_TRUE(log.Lines.empty());
    EXPECT_EQ(Cache().DailyQuestItems().Count(), 4);
}

TEST_F(QuestsCacheTest, DeletesMissionAndOrderQuestsByQid) {
    using O = SubclassDailyOrder;
    struct Case {
        SubclassBaseQuest quest;
        bool removed;
        Strings missionEvents;
    };
    // Both base quests carry the qid of a mission that is still held, or was, with a type of
    // achievement or with none. They check that the qid by itself does not select a mission quest.
    SubclassBaseQuest achievement;
    achievement.Qid = "A";
    achievement.Type = "achievement";
    SubclassBaseQuest untyped;
    untyped.Qid = "A";
    // The cases run in this order against one cache: the second expects the first to have removed
    // A. Stored as SubclassBaseQuest, the quests keep just their base members, of which the type
    // decides the collection.
    const std::vector<Case> cases = {
        {Quest<M>("A"), true, {"remove 1 A"}},
        {Quest<M>("A"), false, {}},  // already gone
        {Quest<O>("o"), true, {}},
        {Quest<M>("o"), false, {}},  // an order's qid is not a mission's
        {achievement, false, {}},
        {untyped, false, {}},
    };
    // B is completed and sorts to the front, so the row is B, A, C. That is why the removal of A
    // is logged at index 1.
    Cache().UpdateMissionQuests(std::vector<M>{Quest<M>("A"), Quest<M>("B", true), Quest<M>("C")});
    Cache().UpdateOrderQuests(std::vector<O>{Quest<O>("o")});
    CollectionLog<M> log(Cache().MissionQuestItems());
    CountChanges();
    int expectedChanges = 0;
    for (const auto& c : cases) {
        log.Lines.clear();
        EXPECT_EQ(Cache().DeleteQuest(c.quest), c.removed) << c.quest.Type << " " << c.quest.Qid;
        EXPECT_EQ(log.Lines, c.missionEvents) << c.quest.Type << " " << c.quest.Qid;
        // A successful removal raises one change, for an order as well as for a mission, and a
        // failed one raises none. The expected total therefore grows with the removed flag alone.
        expectedChanges += c.removed ? 1 : 0;
        EXPECT_EQ(Changed(), expectedChanges);
    }
    EXPECT_EQ(Keys(Cache().MissionQuestItems()), (Strings{"B", "C"}));
    EXPECT_TRUE(Cache().OrderQuestItems().Empty());
    // The index table was rebuilt: C is found at its new place.
    EXPECT_TRUE(Cache().DeleteQuest(Quest<M>("C")));
    EXPECT_EQ(Keys(Cache().MissionQuestItems()), (Strings{"B"}));
}

TEST_F(QuestsCacheTest, UpdateQuestsWithNothingRaisesOnceAndChangesNothing) {
    Cache().UpdateMissionQuests(std::vector<M>{Quest<M>("A")});
    CollectionLog<M> log(Cache().MissionQuestItems());
    CountChanges();
    // An absent list means that nothing arrived for that kind of quest, so the held ones stay. The
    // change event does not depend on the content and is raised all the same.
    Cache().UpdateQuests(std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(Changed(), 1);
    EXPECT_TRUE(log.Lines.empty());
}

TEST_F(QuestsCacheTest, AchievementsMergeInPlaceAppendAndReplace) {
    CollectionLog<SubclassAchievements> log(Cache().AchievementItems());
    // No groups are passed here, so Groups stays unset. The empty vector in the later call counts
    // as a value and sets it to an empty list.
    Cache().UpdateAchivements({Achievement("a", 1), Achievement("b", 2)}, std::nullopt);
    EXPECT_FALSE(Cache().Groups().has_value());
    const auto a = Cache().GetAchievementById("a");

    auto pushed = Achievement("a", 9, true);
    pushed.Name = "renamed";
    pushed.IsRewarded = true;
    Cache().UpdateAchivements({pushed}, std::vector<SubclassAchievementGroups>{});
    // Still the two additions and nothing more: merging into a held achievement changes the record
    // itself and raises no collection event. The new values are visible through the pointer taken
    // before the merge.
    EXPECT_EQ(log.Lines, (Strings{"add 0 a", "add 1 b"}));
    EXPECT_EQ(a->CurrentValue, 9);
    EXPECT_TRUE(a->IsCompleted && a->IsRewarded);
    EXPECT_EQ(a->Name, "name_a");  // only the progress members are taken
    EXPECT_TRUE(Cache().Groups().has_value() && Cache().Groups()->empty());
    EXPECT_EQ(Cache().GetAchievementById("missing"), nullptr);

    // A replacement with a different qid exchanges the record and is logged, after which "b" is no
    // longer found and the second call fails. Replacing "a" by another "a" writes into the held
    // record instead, as the old pointer shows, and logs nothing. That makes three lines in all:
    // two additions and one replacement.
    EXPECT_TRUE(Cache().ReplaceAchievement("b", Achievement("c", 3)));
    EXPECT_EQ(log.Lines.back(), "replace 1 b>c");
    EXPECT_FALSE(Cache().ReplaceAchievement("b", Achievement("d", 3)));
    EXPECT_TRUE(Cache().ReplaceAchievement("a", Achievement("a", 4)));
    EXPECT_EQ(a->CurrentValue, 4);
    EXPECT_EQ(log.Lines.size(), 3u);
}

TEST_F(QuestsCacheTest, ClearCacheResetsTheCollectionsAndKeepsTheRest) {
    // The mission and the order are completed so that both counters stand at 1 before the
    // clearing, which makes it visible that they are not reset.
    Cache().UpdateQuests(std::vector<M>{Quest<M>("m", true)}, std::vector<SubclassDailyQuest>{Daily("d", 0)},
                         std::vector<SubclassDailyOrder>{Quest<SubclassDailyOrder>("o", true)});
    Cache().UpdateAchivements({Achievement("a", 1)}, std::vector<SubclassAchievementGroups>{{}});
    Cache().OrderResetTime = 50;
    // The four observers write into one list, so the order of the resets is checked along with
    // their number.
    Strings resets;
    rx::CompositeDisposable watch;
    watch.Add(
        Cache().DailyQuestItems().ObserveReset().Subscribe([&](rx::Unit) { resets.push_back("daily"); }));
    watch.Add(
        Cache().MissionQuestItems().ObserveReset().Subscribe([&](rx::Unit) { resets.push_back("mission"); }));
    watch.Add(Cache().AchievementItems().ObserveReset().Subscribe(
        [&](rx::Unit) { resets.push_back("achievement"); }));
    watch.Add(
        Cache().OrderQuestItems().ObserveReset().Subscribe([&](rx::Unit) { resets.push_back("order"); }));
    CountChanges();

    Cache().ClearCache();

    EXPECT_EQ(resets, (Strings{"daily", "mission", "achievement", "order"}));
    // Clearing reports itself through the collections' reset events alone, so a listener to
    // OnQuestsChanged hears nothing of it.
    EXPECT_EQ(Changed(), 0);
    // The counters are not recomputed when the collections are emptied; they keep their last
    // values.
    EXPECT_EQ(Cache().MissionCompletedQuestCount(), 1);
    EXPECT_EQ(Cache().OrderCompletedQuestsCount(), 1);
    EXPECT_EQ(Cache().OrderResetTime, 50);
    EXPECT_TRUE(Cache().Groups().has_value());
    EXPECT_EQ(Known("m"), true);  // the completed-quest record stays
    // The index tables went with the quests: the same qid comes back as a new quest.
    CollectionLog<M> log(Cache().MissionQuestItems());
    Cache().UpdateMissionQuests(std::vector<M>{Quest<M>("m")});
    EXPECT_EQ(log.Lines, (Strings{"add 0 m"}));
    // The order went with its collection, so there is nothing left to delete under that qid.
    EXPECT_FALSE(Cache().DeleteQuest(Quest<SubclassDailyOrder>("o")));
}

TEST_F(QuestsCacheTest, APreloaderLoadStartsAnEmptyCacheSilently) {
    engine::SceneManager::RegisterScene("Preloader", [] {});
    engine::SceneManager::RegisterScene("Town", [] {});
    Cache().UpdateMissionQuests(std::vector<M>{Quest<M>("m", true)});
    Cache().OrderResetTime = 7;
    // Keeps hold of the collection used before the load. Its log stays empty and it still has its
    // quest afterwards, so the service has moved on to a new collection rather than clearing this
    // one. An observer attached to the old one hears nothing of the switch.
    const auto old = Cache().MissionQuestItems();
    CollectionLog<M> log(old);
    CountChanges();

    // The Town load is the control: loading a scene other than Preloader leaves the cached quests
    // alone.
    engine::SceneManager::LoadScene("Town");
    RunFrames(2);
    EXPECT_EQ(Cache().MissionQuestItems().Count(), 1);

    engine::SceneManager::LoadScene("Preloader");
    // Frames are run so that the load has taken effect before the cache is examined.
    RunFrames(2);
    EXPECT_TRUE(Cache().MissionQuestItems().Empty());
    EXPECT_TRUE(log.Lines.empty());
    EXPECT_EQ(old.Count(), 1);  // the old collection is left as it was
    // Here the completion record goes as well, which ClearCache leaves in place. The reset time
    // and the completed count survive both.
    EXPECT_EQ(Known("m"), std::nullopt);
    EXPECT_EQ(Cache().OrderResetTime, 7);
    EXPECT_EQ(Cache().MissionCompletedQuestCount(), 1);
    // Handlers stay.
    Cache().UpdateQuests(std::nullopt, std::nullopt, std::nullopt);
    // The handler was added before the load and is still called, so listeners need not subscribe
    // again after the switch.
    EXPECT_EQ(Changed(), 1);
}

// The completion queries against the fake game server.
class QuestCompletionQuery : public QuestsCacheTest {
protected:
    // The harness is built on the host, so the base set-up has to run first. TearDown goes the
    // other way and drops the server while the host is still there.
    void SetUp() override {
        QuestsCacheTest::SetUp();
        _server = std::make_unique<ServerHarness>(Host());
    }
    void TearDown() override {
        _server.reset();
        QuestsCacheTest::TearDown();
    }
    ServerHarness& Server() const { return *_server; }

    // Values, error and completion are kept apart, so a test can tell a query that answered from
    // one that failed and from one still waiting.
    struct Outcome {
        std::optional<std::vector<bool>> answers;
        std::exception_ptr error;
        bool completed = false;
    };
    // The outcome is shared with the callbacks because a server answer may arrive after Ask has
    // returned. When every id is cached, it is already filled on return.
    std::shared_ptr<Outcome> Ask(const Strings& ids) {
        auto outcome = std::make_shared<Outcome>();
        Cache().IsCompletedMissionQuest(ids).Subscribe(
            [outcome](const std::vector<bool>& a) { outcome->answers = a; },
            [outcome](std::exception_ptr e) { outcome->error = e; },
            [outcome] { outcome->completed = true; });
        return outcome;
    }
    // A batch answer; each response is a call's positional arguments.
    static std::string Batch(const std::string& responses) {
        // The envelope itself reports success with code 0; the responses inside carry their own
        // codes. An empty argument gives an empty response list.
        return R"({"code":0,"response":[)" + responses + "]}";
    }
    // Calls are numbered from 0. An index beyond the calls made throws from at, which fails the
    // test at that point.
    std::vector<std::string> BatchedQids(std::size_t call) const {
        std::vector<std::string> qids;
        const auto calls = Server().Calls("batch.batch");
        for (const auto& command : calls.at(call).at("commands").as_array())
            qids.push_back(std::string(command.at("qid").as_string()));
        return qids;
    }

private:
    std::unique_ptr<ServerHarness> _server;
};

TEST_F(QuestCompletionQuery, AsksTheServerOnlyForTheUncachedIdsAndAnswersInOrder) {
    Cache().UpdateMissionQuests(std::vector<M>{Quest<M>("done", true)});
    // There is one response for two ids because only "open" is sent. Responses belong to the ids
    // in the batch by position, not to the ids of the question.
    Server().Answer("batch.batch", Batch(R"([{"code":0,"quest_completed":false}])"));

    const auto outcome = Ask({"done", "open"});
    // An error ends the wait too, so a failed query shows up in the checks below instead of as a
    // timeout.
    ASSERT_TRUE(WaitFor([&] { return outcome->completed || outcome->error; }));

    ASSERT_EQ(Server().Calls("batch.batch").size(), 1u);
    EXPECT_EQ(BatchedQids(0), (Strings{"open"}));
    EXPECT_EQ(Server().Calls("batch.batch")[0].at("commands").as_array()[0].at("cmd").as_string(),
              ServerHarness::Uri("profile.mission_quests.is_quest_completed"));
    // The remembered true and the fetched false are put back in the order of the question,
    // although only the second came from the server.
    EXPECT_EQ(outcome->answers, (std::vector<bool>{true, false}));

    // The answer is cached: the same question asks nothing more.
    const auto again = Ask({"open", "done"});
    // Read without waiting, since answers held in the cache are delivered during Subscribe. The
    // ids are turned round to show that the order follows the new question.
    EXPECT_EQ(again->answers, (std::vector<bool>{false, true}));
    // Synced before counting, so that a request still on its way would be seen too.
    ASSERT_TRUE(Server().Sync());
    EXPECT_EQ(Server().Calls("batch.batch").size(), 1u);
}

// Every id known, one of them named twice: answered from the cache, no empty batch.
TEST_F(QuestCompletionQuery, ACachedIdNamedTwiceIsAnsweredWithoutABatch) {
    Cache().UpdateMissionQuests(std::vector<M>{Quest<M>("done", true)});
    // An answer is prepared although none should be needed, so that a needless batch would show up
    // in the call count and not as some other failure.
    Server().Answer("batch.batch", Batch(""));

    const auto outcome = Ask({"done", "done"});
    EXPECT_TRUE(outcome->completed);
    EXPECT_EQ(outcome->answers, (std::vector<bool>{true, true}));
    ASSERT_TRUE(Server().Sync());
    EXPECT_TRUE(Server().Calls("batch.batch").empty());
}

TEST_F(QuestCompletionQuery, AFailedBatchFailsTheQueryAndKeepsTheCache) {
    Cache().UpdateMissionQuests(std::vector<M>{Quest<M>("done", true)});
    // The envelope succeeds and the single command inside it fails. That is enough to fail the
    // whole query: the known answer for "done" is not delivered on its own either.
    Server().Answer("batch.batch", Batch(R"([{"code":1,"error":"boom"}])"));

    const auto outcome = Ask({"done", "open"});
    ASSERT_TRUE(WaitFor([&] { return outcome->completed || outcome->error; }));

    EXPECT_FALSE(outcome->answers);
    ASSERT_TRUE(outcome->error);
    EXPECT_THROW(std::rethrow_exception(outcome->error), ServerErrorException);
    // The failure touches neither the completed record held before nor the ability to answer from
    // it.
    EXPECT_EQ(Known("done"), true);
}

TEST_F(QuestCompletionQuery, ASubscriberThatLeavesStillLetsTheAnswersFillTheCache) {
    Server().Answer("batch.batch", Batch(R"([{"code":0,"quest_completed":true}])"));
    bool delivered = false;
    auto subscription =
        Cache().IsCompletedMissionQuest(Strings{"late"}).Subscribe([&](const std::vector<bool>&) {
            delivered = true;
        });
    // Leaving cuts off the delivery to this subscriber but not the request itself, whose answer
    // still has to reach the cache.
    subscription.Dispose();
    // The request must have arrived, and its answer must have been dealt with, before the missing
    // delivery means anything.
    ASSERT_TRUE(Server().WaitForCalls("batch.batch", 1));
    ASSERT_TRUE(Server().Sync());
    EXPECT_FALSE(delivered);
    EXPECT_EQ(Known("late"), true);
}

TEST_F(QuestCompletionQuery, OneIdIsAskedOnceThenAnsweredFromTheCache) {
    // A single id passed as a string goes out as a plain call, not wrapped in a batch, so the
    // answer is prepared under the command's own name.
    Server().Answer(
        "profile.mission_quests.is_quest_completed",
        boost::json::serialize(
            LoadRecordFixture("common.json").at("profile.mission_quests.is_quest_completed").as_array()[0]));
    std::optional<bool> answer;
    bool completed = false;
    Cache()
        .IsCompletedMissionQuest(std::string("q1"))
        .Subscribe([&](bool value) { answer = value; }, [](std::exception_ptr) {}, [&] { completed = true; });
    ASSERT_TRUE(WaitFor([&] { return completed; }));
    EXPECT_EQ(answer, true);
    ASSERT_EQ(Server().Calls("profile.mission_quests.is_quest_completed").size(), 1u);
    EXPECT_EQ(Server().Calls("profile.mission_quests.is_quest_completed")[0].at("qid").as_string(), "q1");

    EXPECT_EQ(Known("q1"), true);
    // Known has just asked the same question again. The count below stays at one if that was
    // answered from the cache.
    ASSERT_TRUE(Server().Sync());
    EXPECT_EQ(Server().Calls("profile.mission_quests.is_quest_completed").size(), 1u);
}

TEST_F(QuestCompletionQuery, ACachedFalseStaysUntilACompletedRecordArrives) {
    Server().Answer("profile.mission_quests.is_quest_completed", R"({"code":0,"quest_completed":false})");
    bool completed = false;
    Cache()
        .IsCompletedMissionQuest(std::string("q"))
        .Subscribe([](bool) {}, [](std::exception_ptr) {}, [&] { completed = true; });
    ASSERT_TRUE(WaitFor([&] { return completed; }));
    // The result is false and not nullopt, so a negative answer from the server is cached just
    // like a positive one.
    EXPECT_EQ(Known("q"), false);

    Cache().UpdateMissionQuests(std::vector<M>{Quest<M>("q")});
    EXPECT_EQ(Known("q"), false);  // a merge never records false, nor clears it
    // A completed quest overrides the cached false. Until one arrives, a quest that was asked
    // about too early goes on being reported as open without a new request.
    Cache().UpdateMissionQuests(std::vector<M>{Quest<M>("q", true)});
    EXPECT_EQ(Known("q"), true);
    EXPECT_TRUE(Cache().DeleteQuest(Quest<M>("q")));
    EXPECT_EQ(Known("q"), true);  // even after deletion
}

}  // namespace
