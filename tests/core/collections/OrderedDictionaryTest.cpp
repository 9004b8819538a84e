/*
 * Checks a dictionary that finds entries by key while keeping them in a definite order that
 * callers can index and insert into. The tests cover the typed interface, its argument errors,
 * custom key comparers, copies and moves, and an untyped face that takes std::any for keys and
 * values. Several start from the entries a=1, b=2, c=3 and compare the full sequence after a
 * change, so a lost, added or misplaced entry shows. Views that follow the hash map instead of the
 * entry order are compared as sets.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cctype>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/collections/OrderedDictionary.h"

namespace {

using Extensions::OrderedDictionary;
using Dict = OrderedDictionary<std::string, int>;
using Pairs = std::vector<std::pair<std::string, int>>;

Pairs InOrder(const Dict& dict) {
    Pairs pairs;
    for (const auto& [key, value] : dict) pairs.emplace_back(key, value);
    return pairs;
}

// Add returns the index of the new entry. EXPECT is used because GoogleTest's ASSERT macros only
// work in functions that return void.
Dict Abc() {
    Dict dict;
    EXPECT_EQ(dict.Add("a", 1), 0);
    EXPECT_EQ(dict.Add("b", 2), 1);
    EXPECT_EQ(dict.Add("c", 3), 2);
    return dict;
}

// Runs the call, expects an argument error of the given kind for the parameter, and gives
// its message.
template <class E>
std::string Refused(const std::function<void()>& call, const std::string& param) {
    // Catching by reference also accepts errors derived from E. A different error, or none, is
    // recorded as a failure and gives an empty message, so the calling test goes on.
    try {
        call();
    } catch (const E& error) {
        EXPECT_EQ(error.ParamName(), param);
        return error.what();
    } catch (const std::exception& other) {
        ADD_FAILURE() << "another error: " << other.what();
        return {};
    }
    ADD_FAILURE() << "nothing thrown";
    return {};
}

// Shared by RemoveAt and SetValueAt. Insert also accepts Count itself, so this wording does not
// fit it.
constexpr const char* INDEX_MESSAGE = "'index' must be non-negative and less than the size of the collection";

TEST(OrderedDictionary, EntriesComeInTheOrderOfAdditionAndInsertion) {
    Dict dict = Abc();
    // Moves b from index 1 to 2 and c from 2 to 3; the key look-ups below must follow.
    dict.Insert(1, "x", 9);
    EXPECT_EQ(InOrder(dict), (Pairs{{"a", 1}, {"x", 9}, {"b", 2}, {"c", 3}}));
    EXPECT_EQ(dict.ValueAt(1), 9);
    EXPECT_EQ(dict.IndexOfKey("b"), 2);
    EXPECT_EQ(dict.Get("x"), 9);
    EXPECT_EQ(dict.Count(), 4);
    EXPECT_FALSE(dict.IsReadOnly());

    dict.Insert(dict.Count(), "end", 5);
    EXPECT_EQ(dict.IndexOfKey("end"), 4) << "inserting at Count appends";
    dict.Insert(0, "first", 0);
    EXPECT_EQ(InOrder(dict).front(), (std::pair<std::string, int>{"first", 0}));
}

TEST(OrderedDictionary, IndicesOutsideTheEntriesFailAndChangeNothing) {
    Dict dict = Abc();
    // A snapshot taken once; every refused call must leave the entries equal to it.
    const Pairs before = InOrder(dict);
    struct Case {
        const char* name;
        std::function<void()> call;
        const char* message;  // nullptr: the general out-of-range message
    };
    // With 3 entries the first bad index is 4 for an insertion, but 3 for a removal or a write.
    const std::vector<Case> cases = {
        {"insert at Count + 1", [&] { dict.Insert(4, "x", 0); }, nullptr},
        {"insert at -1", [&] { dict.Insert(-1, "x", 0); }, nullptr},
        {"remove at -1", [&] { dict.RemoveAt(-1); }, INDEX_MESSAGE},
        {"remove at Count", [&] { dict.RemoveAt(3); }, INDEX_MESSAGE},
        {"write at -1", [&] { dict.SetValueAt(-1, 0); }, INDEX_MESSAGE},
        {"write at Count", [&] { dict.SetValueAt(3, 0); }, INDEX_MESSAGE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string message = Refused<ArgumentOutOfRangeException>(c.call, "index");
        if (c.message) {
            EXPECT_EQ(message, c.message);
        }
        EXPECT_EQ(InOrder(dict), before);
    }
    // Reads are checked for std::out_of_range only, with no parameter name.
    EXPECT_THROW(dict.ValueAt(3), std::out_of_range);
    EXPECT_THROW(dict.ValueAt(-1), std::out_of_range);
    EXPECT_THROW(dict.Get("missing"), std::out_of_range);
}

TEST(OrderedDictionary, ANegativeCapacityIsRefused) {
    EXPECT_EQ(Refused<ArgumentOutOfRangeException>([] { Dict dict(-1); }, "capacity"),
              "'capacity' must be non-negative");
    // The capacity creates no entries: after one addition to a dictionary sized for 16, Count is
    // 1.
    Dict sized(16);
    sized.Add("a", 1);
    EXPECT_EQ(sized.Count(), 1);
}

TEST(OrderedDictionary, ADuplicateKeyFailsAndChangesNothing) {
    Dict dict = Abc();
    Refused<ArgumentException>([&] { dict.Add("b", 7); }, "key");
    // Index 0 is valid here and only the key is refused, so no entry may have been shifted to make
    // room.
    Refused<ArgumentException>([&] { dict.Insert(0, "c", 7); }, "key");
    EXPECT_EQ(InOrder(dict), (Pairs{{"a", 1}, {"b", 2}, {"c", 3}}));
}

TEST(OrderedDictionary, WritingByKeyKeepsThePlaceOrAppends) {
    Dict dict = Abc();
    dict.Set("a", 10);
    dict.Set("d", 4);
    // Index 1 is still b, because writing a kept its place and the new key d went to the end.
    dict.SetValueAt(1, 20);
    EXPECT_EQ(InOrder(dict), (Pairs{{"a", 10}, {"b", 20}, {"c", 3}, {"d", 4}}));
    EXPECT_EQ(dict.Get("b"), 20) << "a write by index is seen by key";
    int value = 0;
    EXPECT_TRUE(dict.TryGetValue("a", value));
    EXPECT_EQ(value, 10);
    // A failed look-up returns false and leaves the output variable as it was, at 10.
    EXPECT_FALSE(dict.TryGetValue("z", value));
    EXPECT_EQ(value, 10);
}

TEST(OrderedDictionary, RemovingMovesTheLaterEntriesForward) {
    Dict dict = Abc();
    EXPECT_FALSE(dict.Remove("missing"));
    EXPECT_TRUE(dict.Remove("a"));
    EXPECT_EQ(InOrder(dict), (Pairs{{"b", 2}, {"c", 3}}));
    // c moved from index 2 to 1 when a was removed, so RemoveAt(1) below drops c and leaves b.
    EXPECT_EQ(dict.IndexOfKey("c"), 1);
    // An absent key gives -1, not an error, in contrast to Get.
    EXPECT_EQ(dict.IndexOfKey("a"), -1);
    EXPECT_FALSE(dict.ContainsKey("a"));
    dict.RemoveAt(1);
    EXPECT_EQ(InOrder(dict), (Pairs{{"b", 2}}));
    dict.Add("a", 1);
    EXPECT_EQ(InOrder(dict), (Pairs{{"b", 2}, {"a", 1}})) << "a removed key comes back at the end";
    dict.Clear();
    EXPECT_EQ(dict.Count(), 0);
    EXPECT_EQ(dict.begin(), dict.end());
}

TEST(OrderedDictionary, PairOperationsLookAtTheKeyAndForContainsTheValue) {
    Dict dict;
    dict.Add(std::pair<std::string, int>{"a", 1});
    dict.Add(std::pair<std::string, int>{"b", 2});
    EXPECT_TRUE(dict.Contains({"a", 1}));
    EXPECT_FALSE(dict.Contains({"a", 2}));
    EXPECT_FALSE(dict.Contains({"z", 1}));
    // The pair type is spelled out because Remove also takes a key, and the bare braces could
    // build a std::string from a pointer and a length.
    EXPECT_TRUE(dict.Remove(std::pair<std::string, int>{"a", 99})) << "whatever the value";
    EXPECT_EQ(InOrder(dict), (Pairs{{"b", 2}}));
}

// Keys, Values and copied pairs come in the hash map's order: compared as sets.
TEST(OrderedDictionary, MapOrderViewsHoldEveryEntry) {
    Dict dict = Abc();
    const auto keys = dict.Keys();
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()), (std::set<std::string>{"a", "b", "c"}));
    const auto values = dict.Values();
    EXPECT_EQ(std::multiset<int>(values.begin(), values.end()), (std::multiset<int>{1, 2, 3}));

    // Three entries copied from index 1 fill slots 1 to 3 of 5; slot 0 must keep its default pair.
    Pairs copied(5);
    dict.CopyTo(copied, 1);
    EXPECT_EQ(copied.front(), (std::pair<std::string, int>{}));
    using PairSet = std::set<std::pair<std::string, int>>;
    EXPECT_EQ(PairSet(copied.begin() + 1, copied.begin() + 4), (PairSet{{"a", 1}, {"b", 2}, {"c", 3}}));
    // From index 1 only two slots are left for three entries, so the copy is refused because of
    // the array. The index itself is refused only when negative.
    Pairs small(3);
    Refused<ArgumentException>([&] { dict.CopyTo(small, 1); }, "array");
    Refused<ArgumentOutOfRangeException>([&] { dict.CopyTo(small, -1); }, "index");
}

// Equality and hash must agree: keys that compare equal need the same hash, or a hash look-up
// could miss them. Both therefore work on the lowered text.
struct IgnoreCase : Extensions::IEqualityComparer<std::string> {
    static std::string Lower(std::string text) {
        // The parameter is unsigned char because std::tolower has undefined behaviour for negative
        // values other than EOF.
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
        return text;
    }
    bool Equals(const std::string& left, const std::string& right) const override {
        return Lower(left) == Lower(right);
    }
    std::size_t GetHashCode(const std::string& value) const override { return std::hash<std::string>{}(Lower(value)); }
};

TEST(OrderedDictionary, AComparerDecidesKeyEquality) {
    Dict dict(std::make_shared<IgnoreCase>());
    dict.Add("a", 1);
    dict.Add("b", 2);
    EXPECT_EQ(dict.IndexOfKey("A"), 0);
    EXPECT_TRUE(dict.ContainsKey("B"));
    // "A" counts as the existing key "a", so it is a duplicate, and the removal below takes out
    // the entry added as "a".
    Refused<ArgumentException>([&] { dict.Add("A", 3); }, "key");
    EXPECT_TRUE(dict.Remove("A"));
    EXPECT_EQ(InOrder(dict), (Pairs{{"b", 2}}));

    const Dict copy = dict;
    EXPECT_TRUE(copy.ContainsKey("B")) << "a copy keeps the comparer";
}

TEST(OrderedDictionary, CopiesAreIndependentAndMovesKeepTheOrder) {
    Dict dict = Abc();
    Dict copy = dict;
    copy.Set("a", 100);
    // Shifts every entry of the copy, so an order shared with the original would show in the next
    // comparison.
    copy.Insert(0, "z", 0);
    EXPECT_EQ(InOrder(dict), (Pairs{{"a", 1}, {"b", 2}, {"c", 3}}));
    EXPECT_EQ(InOrder(copy), (Pairs{{"z", 0}, {"a", 100}, {"b", 2}, {"c", 3}}));

    Dict moved = std::move(copy);
    EXPECT_EQ(moved.ValueAt(1), 100);
    // Written by index and read by key, which shows that both ways of access still reach the same
    // entry after the move.
    moved.SetValueAt(0, 7);
    EXPECT_EQ(moved.Get("z"), 7);
    dict = moved;
    EXPECT_EQ(InOrder(dict), InOrder(moved));
    EXPECT_EQ(&dict.AsUntyped(), &static_cast<const Dict&>(dict).AsUntyped());
    // If assignment had left the untyped face tied to the source, this write would change moved,
    // which must stay at 7.
    dict.AsUntyped().Set(std::any(std::string("z")), std::any(8));
    EXPECT_EQ(dict.Get("z"), 8) << "the untyped face of an assigned dictionary is its own";
    EXPECT_EQ(moved.Get("z"), 7);
}

TEST(OrderedDictionary, NullKeysAreRefused) {
    int one = 1;
    // Pointer keys are used because a std::string key has no null state.
    OrderedDictionary<const int*, int> dict;
    dict.Add(&one, 1);
    for (const auto& call : std::vector<std::function<void()>>{
             [&] { dict.Add(nullptr, 2); },
             [&] { dict.Insert(0, nullptr, 2); },
             [&] { dict.IndexOfKey(nullptr); },
             [&] { dict.Remove(nullptr); },
             [&] { dict.ContainsKey(nullptr); },
             [&] { dict.Get(nullptr); },
             [&] { dict.Set(nullptr, 2); },
             [&] {
                 int value = 0;
                 dict.TryGetValue(nullptr, value);
             },
         })
        Refused<ArgumentNullException>(call, "key");
    // Neither Add, Insert nor Set may have stored an entry before refusing the key.
    EXPECT_EQ(dict.Count(), 1);
}

TEST(OrderedDictionary, TheUntypedFaceChecksTypesBeforeItActs) {
    OrderedDictionary<int, int> dict;
    Extensions::IUntypedDictionary& untyped = dict.AsUntyped();
    untyped.Add(std::any(1), std::any(10));
    untyped.Insert(0, std::any(2), std::any(20));
    untyped.Set(std::any(3), std::any(30));
    // Changes the value of key 1, which the insertion of key 2 at the front moved to index 1. Once
    // key 3 is removed, the entries are 2=20 and 1=11, in that order.
    untyped.SetAt(1, std::any(11));
    EXPECT_EQ(std::any_cast<int>(untyped.Get(std::any(1))), 11);
    EXPECT_EQ(std::any_cast<int>(untyped.GetAt(0)), 20);
    EXPECT_TRUE(untyped.Contains(std::any(3)));
    untyped.Remove(std::any(3));
    // Removing an absent key is not an error here.
    untyped.Remove(std::any(4));
    EXPECT_EQ(untyped.Count(), 2);
    EXPECT_FALSE(untyped.IsFixedSize());
    EXPECT_FALSE(untyped.IsReadOnly());
    EXPECT_FALSE(untyped.IsSynchronized());

    struct Case {
        const char* name;
        std::function<void()> call;
        const char* param;
        const char* message;  // nullptr: an argument-null error
    };
    // An empty std::any plays the part of null. Types must match exactly: 1L holds a long and is
    // refused, not converted to int.
    const std::vector<Case> cases = {
        {"null key", [&] { untyped.Add(std::any(), std::any(1)); }, "key", nullptr},
        {"null value of a value type", [&] { untyped.Add(std::any(5), std::any()); }, "value", nullptr},
        {"key of another type", [&] { untyped.Contains(std::any(1L)); }, "key", "'key' must be of type int"},
        {"value of another type", [&] { untyped.SetAt(0, std::any(std::string("x"))); }, "value",
         "'value' must be of type int"},
        {"key of another type on insert", [&] { untyped.Insert(0, std::any(std::string("k")), std::any(1)); },
         "key", "'key' must be of type int"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.message) {
            const std::string message = Refused<ArgumentException>(c.call, c.param);
            EXPECT_EQ(message, c.message);
        } else {
            Refused<ArgumentNullException>(c.call, c.param);
        }
        // The check comes before the change, so each refused call leaves both entries in place.
        EXPECT_EQ(untyped.Count(), 2);
    }
    // A key of the right type that is absent is a failed look-up, not an argument error.
    EXPECT_THROW(untyped.Get(std::any(99)), std::out_of_range);

    std::vector<std::any> array(3);
    // Two entries from index 1 exactly fill the three slots.
    untyped.CopyTo(array, 1);
    using IntPair = std::pair<int, int>;
    EXPECT_EQ(std::any_cast<IntPair>(array[1]), (IntPair{2, 20})) << "the list's pairs, in order";
    EXPECT_EQ(std::any_cast<IntPair>(array[2]), (IntPair{1, 11}));
    const auto entries = untyped.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(std::any_cast<int>(entries[0].first), 2);
    EXPECT_EQ(std::any_cast<int>(entries[1].second), 11);
    // DictionaryEntries follows the hash map, unlike Entries, so its pairs are gathered in a set
    // before the comparison.
    std::set<IntPair> mapOrder;
    for (const auto& [key, value] : untyped.DictionaryEntries())
        mapOrder.emplace(std::any_cast<int>(key), std::any_cast<int>(value));
    EXPECT_EQ(mapOrder, (std::set<IntPair>{{2, 20}, {1, 11}}));
    untyped.RemoveAt(0);
    untyped.Clear();
    EXPECT_EQ(dict.Count(), 0);
}

TEST(OrderedDictionary, TheUntypedFaceTakesNullForAValueThatAdmitsIt) {
    // A shared_ptr can be null, so an empty std::any is stored as a null pointer, where a
    // dictionary with int values refuses it.
    OrderedDictionary<std::string, std::shared_ptr<int>> dict;
    auto& untyped = dict.AsUntyped();
    untyped.Add(std::any(std::string("none")), std::any());
    ASSERT_TRUE(dict.ContainsKey("none"));
    EXPECT_EQ(dict.Get("none"), nullptr);
    const std::string message =
        Refused<ArgumentException>([&] { untyped.Add(std::any(std::string("k")), std::any(5)); }, "value");
    // Searching backwards from position 0 tests for a prefix, so the type name in the message may
    // continue after this text.
    EXPECT_EQ(message.rfind("'value' must be of type std::shared_ptr<int>", 0), 0u) << message;
}

TEST(OrderedDictionary, ConcurrentFirstRequestsShareOneSyncRoot) {
    Dict dict;
    const auto& untyped = dict.AsUntyped();
    // Sized before the threads start, so each one writes only its own slot and the vector never
    // reallocates.
    std::vector<std::mutex*> seen(4);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&, i] { seen[i] = &untyped.SyncRoot(); });
    // All threads must have finished before their slots are read.
    for (auto& thread : threads) thread.join();
    for (auto* root : seen) EXPECT_EQ(root, seen.front());
    EXPECT_EQ(&untyped.SyncRoot(), seen.front());
    std::lock_guard<std::mutex> lock(untyped.SyncRoot());
}

}  // namespace
