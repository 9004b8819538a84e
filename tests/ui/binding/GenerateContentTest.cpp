/*
 * Checks how a container's children are filled from a list or a count: existing children are
 * reused, missing ones are copied, and in replace mode unused ones are hidden. Tests build
 * children from a string of 's' and 'h', run Process or ProcessAppend with a callback that records
 * each child's item, and compare Children() with expected text. The record is keyed by child
 * pointer, so it stays right when children change order. The remaining tests cover the count form,
 * seeding from a template, refused arguments and a callback that throws.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/errors/ArgumentException.h"
#include "engine/core/GameObject.h"
#include "support/TestHost.h"
#include "ui/binding/GenerateContent.h"

namespace {

using engine::GameObject;
using engine::Transform;

// Replace fills from the first child and hides the rest; Append keeps the shown children and fills
// after them.
enum class Mode { Replace, Append };

struct Case {
    std::string name;
    Mode mode;
    std::string children;  // initial children: 's' shown, 'h' hidden, named T0, T1...
    std::vector<std::string> items;
    // When true, a null pointer is passed in place of the list, and the items field is ignored.
    bool nullItems;
    std::string expected;  // "name:item" per child, "~" before a hidden one
};

std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << c.name;
}

class GenerateContentTest : public engine::testing::EngineTest {
protected:
    // May be called again within a test: later steps then work on the new container, while records
    // of the old children stay in the map without showing up in the text.
    void MakeContainer(const std::string& children) {
        container = GameObject::Create("Pips")->transform();
        for (std::size_t i = 0; i < children.size(); ++i)
            GameObject::Create("T" + std::to_string(i), container)->SetActive(children[i] == 's');
    }

    // Stores the item under the child it was given, which also shows which child the item reached.
    GenerateContent::Prepare<std::string> Prepare() {
        return [this](Transform* child, const std::string& item) { prepared[child] = item; };
    }

    std::string Children() {
        std::string text;
        for (int i = 0; i < container->childCount(); ++i) {
            Transform* child = container->GetChild(i);
            if (!text.empty()) text += ' ';
            text += (child->gameObject()->activeSelf() ? "" : "~") + child->name();
            // Looks before reading, because operator[] would insert an entry. A child that no
            // callback recorded prints its name alone, without a colon.
            if (prepared.count(child)) text += ":" + prepared[child];
        }
        return text;
    }

    Transform* container = nullptr;
    std::map<Transform*, std::string> prepared;
};

class GenerateContentCases : public GenerateContentTest, public ::testing::WithParamInterface<Case> {};

TEST_P(GenerateContentCases, FillsTheContainer) {
    const Case& c = GetParam();
    MakeContainer(c.children);
    const std::vector<std::string>* items = c.nullItems ? nullptr : &c.items;
    if (c.mode == Mode::Replace)
        GenerateContent::Process<std::string>(*container, items, Prepare());
    else
        GenerateContent::ProcessAppend<std::string>(*container, items, Prepare());
    EXPECT_EQ(Children(), c.expected);
}

// A child gets its position as a two-digit name when it is filled; others keep theirs. For "shsh"
// in append mode, the shown T0 and T2 move to the front, so the hidden T1 and T3 sit at positions
// 2 and 3 and become "02:a" and "03:b". For "sh" with two items, T1 is reused as 01 and a copy
// becomes 02.
const Case Cases[] = {
    {"ThreeItemsOnFiveChildrenHideTheLastTwo",
     Mode::Replace,
     "sssss",
     {"a", "b", "c"},
     false,
     "00:a 01:b 02:c ~T3 ~T4"},
    {"TwelveItemsOnOneChildAddElevenCopies",
     Mode::Replace,
     "s",
     {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"},
     false,
     "00:a 01:b 02:c 03:d 04:e 05:f 06:g 07:h 08:i 09:j 10:k 11:l"},
    {"HiddenChildrenAreShownWhenReused", Mode::Replace, "hh", {"a", "b"}, false, "00:a 01:b"},
    {"AppendingMovesTheShownChildrenFirstAndReusesTheHiddenOnes",
     Mode::Append,
     "shsh",
     {"a", "b"},
     false,
     "T0 T2 02:a 03:b"},
    {"AppendingBeyondTheHiddenChildrenAddsCopies", Mode::Append, "sh", {"a", "b"}, false, "T0 01:a 02:b"},
    {"NoItemsInReplaceModeHideEveryChild", Mode::Replace, "ss", {}, true, "~T0 ~T1"},
    {"NoItemsInAppendModeOnlyCompact", Mode::Append, "hs", {}, true, "T1 ~T0"},
};

INSTANTIATE_TEST_SUITE_P(Items, GenerateContentCases, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return info.param.name; });

TEST_F(GenerateContentTest, TheCountFormStartsAtItsTemplateChildAndLeavesTheOnesBefore) {
    MakeContainer("ss");
    std::vector<int> numbers;
    auto prepare = [&](Transform* child, int i) {
        prepared[child] = std::to_string(i);
        numbers.push_back(i);
    };
    // The last argument is the child to start at. T1 becomes 00 and two copies follow; both the
    // names and the numbers passed to the callback count from that child, not from the front of
    // the container.
    GenerateContent::Process(*container, 3, prepare, 1);
    EXPECT_EQ(Children(), "T0 00:0 01:1 02:2");
    EXPECT_EQ(numbers, (std::vector<int>{0, 1, 2}));
    // A null callback is allowed. The old texts remain because the record is untouched; only the
    // two children beyond the count are hidden.
    GenerateContent::Process(*container, 1, nullptr, 1);
    EXPECT_EQ(Children(), "T0 00:0 ~01:1 ~02:2");
}

TEST_F(GenerateContentTest, ATemplateSeedsAnEmptyContainer) {
    auto* templateObject = GameObject::Create("Hint");
    MakeContainer("");
    GenerateContent::Process<std::string>(*container, templateObject, nullptr, Prepare());
    EXPECT_EQ(Children(), "~00")
        << "the seed keeps the template's state, then replace mode hides what is unused";

    MakeContainer("");
    const std::vector<std::string> items{"a", "b"};
    GenerateContent::ProcessAppend<std::string>(*container, templateObject, nullptr, Prepare());
    EXPECT_EQ(Children(), "~00") << "appending seeds a hidden copy";
    // The container now holds the hidden seed, so that one is reused for a and only b needs a new
    // copy.
    GenerateContent::ProcessAppend<std::string>(*container, templateObject, &items, Prepare());
    EXPECT_EQ(Children(), "00:a 01:b");
}

TEST_F(GenerateContentTest, BadContainersAndCountsAreRefused) {
    MakeContainer("");
    const std::vector<std::string> items{"a"};
    try {
        // With neither a child nor a template there is nothing to copy. The list forms report this
        // as out_of_range, the count form below as ArgumentException.
        GenerateContent::Process<std::string>(*container, &items, Prepare());
        FAIL();
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "No Transform childs");
    }
    EXPECT_THROW(GenerateContent::ProcessAppend<std::string>(*container, &items, Prepare()),
                 std::out_of_range);
    EXPECT_THROW(GenerateContent::Process(*container, 1, nullptr), ArgumentException);

    // One child makes the container valid, so the two errors that follow can only come from the
    // arguments: a negative count, and a start index of 1 where 0 is the only child.
    MakeContainer("s");
    try {
        GenerateContent::Process(*container, -1, nullptr);
        FAIL();
    } catch (const ArgumentException& error) {
        EXPECT_EQ(error.ParamName(), "count");
    }
    try {
        GenerateContent::Process(*container, 2, nullptr, 1);
        FAIL();
    } catch (const ArgumentException& error) {
        EXPECT_EQ(error.ParamName(), "childIndex");
    }
    EXPECT_EQ(Children(), "T0") << "nothing was touched";
}

// A child is named before its callback runs. The second one is therefore already 01 when the
// callback throws, but has no item, and T2 has not been reached and keeps its name.
TEST_F(GenerateContentTest, APrepareErrorKeepsThePreparedChildrenShown) {
    MakeContainer("sss");
    const std::vector<std::string> items{"a", "!", "c"};
    EXPECT_THROW(GenerateContent::Process<std::string>(*container, &items,
                                                       [&](Transform* child, const std::string& item) {
                                                           if (item == "!")
                                                               throw std::runtime_error("bad item");
                                                           prepared[child] = item;
                                                       }),
                 std::runtime_error);
    EXPECT_EQ(Children(), "00:a 01 T2");
}

// Two digits is a minimum width, not a limit: 0 is padded to "00", while 100 keeps all three
// digits.
TEST_F(GenerateContentTest, NamesHaveAtLeastTwoDigits) {
    EXPECT_EQ(GenerateContent::IndexName(0), "00");
    EXPECT_EQ(GenerateContent::IndexName(99), "99");
    EXPECT_EQ(GenerateContent::IndexName(100), "100");
}

}  // namespace
