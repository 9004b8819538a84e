/*
 * Checks that each change to a ReactiveCollection raises the right events with the right indices
 * and leaves the right contents. A log subscribes to the event streams and writes them all to one
 * line, so their relative order is compared too. Two tables apply a change to a small fixed list:
 * valid changes must match events and contents, and bad indices must throw and leave both
 * untouched. The table functions take the collection by const reference, as its changing methods
 * can be called on a const object.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "rx/ReactiveCollection.h"

namespace rx::test {
namespace {

// Every event of a collection in one line, e.g. "add 0:a count 1".
class CollectionLog {
public:
    // The handlers capture this and their subscriptions are not kept, so the log must stay at its
    // address for as long as the collection can still raise events.
    explicit CollectionLog(const ReactiveCollection<std::string>& c) {
        c.ObserveAdd().Subscribe(
            [this](const auto& e) { Write("add " + std::to_string(e.Index) + ":" + e.Value); });
        c.ObserveRemove().Subscribe(
            [this](const auto& e) { Write("remove " + std::to_string(e.Index) + ":" + e.Value); });
        c.ObserveReplace().Subscribe([this](const auto& e) {
            Write("replace " + std::to_string(e.Index) + ":" + e.OldValue + ">" + e.NewValue);
        });
        c.ObserveMove().Subscribe([this](const auto& e) {
            Write("move " + std::to_string(e.OldIndex) + ">" + std::to_string(e.NewIndex) + ":" + e.Value);
        });
        c.ObserveReset().Subscribe([this](Unit) { Write("reset"); });
        c.ObserveCountChanged().Subscribe([this](int n) { Write("count " + std::to_string(n)); });
    }
    // The separator goes only between entries, so an empty line reliably means that no event was
    // raised.
    void Write(const std::string& s) { line += (line.empty() ? "" : " ") + s; }
    std::string line;
};

std::string Contents(const ReactiveCollection<std::string>& c) {
    std::string out;
    for (const auto& s : c) out += s;
    return out;
}

// One change with the event line and the joined elements expected afterwards; each row starts from
// a fresh a, b, c.
struct CollectionCase {
    const char* name;
    std::function<void(const ReactiveCollection<std::string>&)> change;
    const char* events;
    const char* contents;
};

std::ostream& operator<<(std::ostream& os, const CollectionCase& c) {
    return os << c.name;
}

class CollectionChanges : public ::testing::TestWithParam<CollectionCase> {};

TEST_P(CollectionChanges, RaiseEventsWithIndices) {
    ReactiveCollection<std::string> c(std::vector<std::string>{"a", "b", "c"});
    // Attached after the collection is filled, so the log holds only what the change itself
    // raises.
    CollectionLog log(c);
    GetParam().change(c);
    EXPECT_EQ(log.line, GetParam().events);
    EXPECT_EQ(Contents(c), GetParam().contents);
}

// The target index of Move refers to the list after the element is taken out: for Move(0, 2), a
// leaves b c and goes back in at 2, giving bca. A count event comes after the change event, and
// only when the number of elements differs, so Replace and Move raise none.
const CollectionCase kCollectionCases[] = {
    {"Add", [](const auto& c) { c.Add("d"); }, "add 3:d count 4", "abcd"},
    {"Insert", [](const auto& c) { c.Insert(1, "x"); }, "add 1:x count 4", "axbc"},
    {"InsertAtEnd", [](const auto& c) { c.Insert(3, "x"); }, "add 3:x count 4", "abcx"},
    {"RemoveAt", [](const auto& c) { c.RemoveAt(1); }, "remove 1:b count 2", "ac"},
    {"RemoveValue", [](const auto& c) { EXPECT_TRUE(c.Remove("c")); }, "remove 2:c count 2", "ab"},
    {"RemoveMissingValue", [](const auto& c) { EXPECT_FALSE(c.Remove("z")); }, "", "abc"},
    {"Replace", [](const auto& c) { c.SetItem(0, "z"); }, "replace 0:a>z", "zbc"},
    {"MoveForward", [](const auto& c) { c.Move(0, 2); }, "move 0>2:a", "bca"},
    {"MoveBack", [](const auto& c) { c.Move(2, 0); }, "move 2>0:c", "cab"},
    {"Clear", [](const auto& c) { c.Clear(); }, "reset count 0", ""},
    {"ClearTwice",
     [](const auto& c) {
         c.Clear();
         // The collection is already empty, so reset is raised again but no second count 0
         // follows.
         c.Clear();
     },
     "reset count 0 reset", ""},
};

INSTANTIATE_TEST_SUITE_P(ReactiveCollection, CollectionChanges, ::testing::ValuesIn(kCollectionCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadIndexCase {
    const char* name;
    std::function<void(const ReactiveCollection<std::string>&)> change;
};

std::ostream& operator<<(std::ostream& os, const BadIndexCase& c) {
    return os << c.name;
}

class CollectionBadIndex : public ::testing::TestWithParam<BadIndexCase> {};

TEST_P(CollectionBadIndex, ThrowsAndChangesNothing) {
    ReactiveCollection<std::string> c(std::vector<std::string>{"a", "b"});
    CollectionLog log(c);
    EXPECT_THROW(GetParam().change(c), std::out_of_range);
    // The index has to be checked before anything is raised or altered; an event sent ahead of the
    // throw would show up here.
    EXPECT_EQ(log.line, "");
    EXPECT_EQ(Contents(c), "ab");
}

// With two elements, index 2 is already out of range for reading, removing, and as a move target.
// Insert accepts 2, which appends, so its first bad index is 3.
const BadIndexCase kBadIndexCases[] = {
    {"ReadPastEnd", [](const auto& c) { (void)c[2]; }},
    {"ReadNegative", [](const auto& c) { (void)c[-1]; }},
    {"InsertPastEnd", [](const auto& c) { c.Insert(3, "x"); }},
    {"RemoveAtEnd", [](const auto& c) { c.RemoveAt(2); }},
    {"ReplaceNegative", [](const auto& c) { c.SetItem(-1, "x"); }},
    {"MoveToEnd", [](const auto& c) { c.Move(0, 2); }},
    {"MoveFromNegative", [](const auto& c) { c.Move(-1, 0); }},
};

INSTANTIATE_TEST_SUITE_P(ReactiveCollection, CollectionBadIndex, ::testing::ValuesIn(kBadIndexCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReactiveCollection, HandlerSeesTheChangedCollection) {
    ReactiveCollection<std::string> c;
    std::string seen;
    // Reads the collection from inside the handler: 1q is possible only if the element is stored
    // before the event goes out.
    c.ObserveAdd().Subscribe([&](const auto& e) { seen = std::to_string(c.Count()) + c[e.Index]; });
    c.Add("q");
    EXPECT_EQ(seen, "1q");
}

TEST(ReactiveCollection, DisposeCompletesEventStreams) {
    ReactiveCollection<std::string> c;
    bool completed = false;
    // Null stands for the value and error handlers, as only the completion matters here.
    c.ObserveAdd().Subscribe(nullptr, nullptr, [&] { completed = true; });
    c.Dispose();
    EXPECT_TRUE(completed);
}

}  // namespace
}  // namespace rx::test
