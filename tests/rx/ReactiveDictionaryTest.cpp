/*
 * Checks the events, contents and lookups of a ReactiveDictionary. A log writes the event streams
 * to one line, and each table row applies one change to the same two entries and compares that
 * line along with the entries in iteration order. This also pins down that iteration follows
 * insertion and not key order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "rx/ReactiveDictionary.h"

namespace rx::test {
namespace {

using Dict = ReactiveDictionary<std::string, int>;

// Its handlers capture this, so it must not move or go away while the dictionary can still raise
// events.
class DictionaryLog {
public:
    explicit DictionaryLog(const Dict& d) {
        d.ObserveAdd().Subscribe(
            [this](const auto& e) { Write("add " + e.Key + "=" + std::to_string(e.Value)); });
        d.ObserveRemove().Subscribe(
            [this](const auto& e) { Write("remove " + e.Key + "=" + std::to_string(e.Value)); });
        d.ObserveReplace().Subscribe([this](const auto& e) {
            Write("replace " + e.Key + "=" + std::to_string(e.OldValue) + ">" + std::to_string(e.NewValue));
        });
        d.ObserveReset().Subscribe([this](Unit) { Write("reset"); });
        d.ObserveCountChanged().Subscribe([this](int n) { Write("count " + std::to_string(n)); });
    }
    void Write(const std::string& s) { line += (line.empty() ? "" : " ") + s; }
    std::string line;
};

// Joins keys and values in iteration order without sorting, so a wrong order shows up in the
// comparison.
std::string Contents(const Dict& d) {
    std::string out;
    for (const auto& [k, v] : d) out += k + std::to_string(v);
    return out;
}

struct DictionaryCase {
    const char* name;
    std::function<void(const Dict&)> change;
    const char* events;
    const char* contents;
};

std::ostream& operator<<(std::ostream& os, const DictionaryCase& c) {
    return os << c.name;
}

class DictionaryChanges : public ::testing::TestWithParam<DictionaryCase> {};

TEST_P(DictionaryChanges, RaiseEventsAndKeepInsertionOrder) {
    Dict d;
    // Inserted as b, then a, so that insertion order (b1a2) differs from sorted order (a2b1).
    d.Add("b", 1);
    d.Add("a", 2);
    // Subscribes only after the two entries are in, so their add events stay out of the log.
    DictionaryLog log(d);
    GetParam().change(d);
    EXPECT_EQ(log.line, GetParam().events);
    EXPECT_EQ(Contents(d), GetParam().contents);
}

// Set adds a missing key at the end, even "0", which would sort first. For an existing key it
// replaces the value in place and reports it even if the value is equal; no count event follows,
// as the size stays the same. A rejected Add raises nothing.
const DictionaryCase kDictionaryCases[] = {
    {"Add", [](const Dict& d) { d.Add("c", 3); }, "add c=3 count 3", "b1a2c3"},
    {"SetNewKeyAdds", [](const Dict& d) { d.Set("0", 9); }, "add 0=9 count 3",
     "b1a2"
     "09"},
    {"SetKeepsPlace", [](const Dict& d) { d.Set("b", 5); }, "replace b=1>5", "b5a2"},
    {"SetEqualValueStillReplaces", [](const Dict& d) { d.Set("a", 2); }, "replace a=2>2", "b1a2"},
    {"Remove", [](const Dict& d) { EXPECT_TRUE(d.Remove("b")); }, "remove b=1 count 1", "a2"},
    {"RemoveMissing", [](const Dict& d) { EXPECT_FALSE(d.Remove("x")); }, "", "b1a2"},
    {"RemoveThenAddGoesLast",
     [](const Dict& d) {
         // Removal gives up the key's place, so b comes back behind a, unlike with Set.
         d.Remove("b");
         d.Add("b", 7);
     },
     "remove b=1 count 1 add b=7 count 2", "a2b7"},
    {"AddExistingThrows", [](const Dict& d) { EXPECT_THROW(d.Add("a", 0), std::invalid_argument); }, "",
     "b1a2"},
    {"Clear", [](const Dict& d) { d.Clear(); }, "reset count 0", ""},
};

INSTANTIATE_TEST_SUITE_P(ReactiveDictionary, DictionaryChanges, ::testing::ValuesIn(kDictionaryCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReactiveDictionary, Lookups) {
    Dict d;
    d.Add("k", 4);
    int value = 0;
    EXPECT_TRUE(d.TryGetValue("k", value));
    EXPECT_EQ(value, 4);
    EXPECT_FALSE(d.TryGetValue("x", value));
    // A failed lookup leaves the output argument alone, so it still holds the 4 from before.
    EXPECT_EQ(value, 4);
    EXPECT_EQ(d.Find("x"), nullptr);
    EXPECT_EQ(d.At("k"), 4);
    // The lookups report a missing key in different ways: TryGetValue returns false, Find returns
    // null and At throws.
    EXPECT_THROW(d.At("x"), std::out_of_range);
    EXPECT_TRUE(d.ContainsKey("k"));
    EXPECT_EQ(d.Count(), 1);
}

}  // namespace
}  // namespace rx::test
