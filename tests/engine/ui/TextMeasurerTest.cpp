/*
 * Checks the size that text is given when no font is consulted, the removal of rich text tags, and
 * the hook that can replace the measuring. The expected sizes follow one rule: width is half the
 * font size for each character of the longest line, height is the font size for each line. The
 * hook is shared static state, so a test that sets one must clear it again.
 */
#include <gtest/gtest.h>

#include "engine/ui/TextMeasurer.h"

namespace engine {
namespace {

// One row of the table; the name becomes part of the test's name, so it must be unique and made of
// letters, digits or underscores.
struct MeasureCase {
    const char* name;
    const char* text;
    int fontSize;
    bool rich;
    float width;
    float height;
    int lines;
};

class DefaultMeasure : public ::testing::TestWithParam<MeasureCase> {};

TEST_P(DefaultMeasure, GivesTheDocumentedSize) {
    const MeasureCase& c = GetParam();
    const TextMetrics m = TextMeasurer::MeasureDefault(c.text, c.fontSize, c.rich);
    EXPECT_FLOAT_EQ(m.width, c.width);
    EXPECT_FLOAT_EQ(m.height, c.height);
    EXPECT_EQ(m.lines, c.lines);
}

// "ab\nabcdef\n" at size 10 has a longest line of 6, so 6 * 5 = 30 wide, and the trailing newline
// opens a third line, so 3 * 10 = 30 high.
INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultMeasure,
    ::testing::Values(MeasureCase{"Empty", "", 20, false, 0.0f, 0.0f, 0},
                      MeasureCase{"OneLine", "abcd", 20, false, 40.0f, 20.0f, 1},
                      MeasureCase{"LongestLineWins", "ab\nabcdef\n", 10, false, 30.0f, 30.0f, 3},
                      MeasureCase{"TagsDoNotCountInRichText", "<color=red>12</color>/50", 10, true, 25.0f,
                                  10.0f, 1},
                      MeasureCase{"TagsCountInPlainText", "<b>a</b>", 10, false, 40.0f, 10.0f, 1},
                      MeasureCase{"CodePointsNotBytes", "\xD0\x96\xD0\x96", 10, false, 10.0f, 10.0f, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextMeasurer, StripTagsKeepsWhatOpensNoTag) {
    EXPECT_EQ(TextMeasurer::StripTags("<b>Hi</b> <size=30>there</size>"), "Hi there");
    // No '>' follows in this string or the next, so each '<' is ordinary text.
    EXPECT_EQ(TextMeasurer::StripTags("a < b and 3<4 <"), "a < b and 3<4 <");
    EXPECT_EQ(TextMeasurer::StripTags("<unclosed"), "<unclosed");
}

TEST(TextMeasurer, AHookReplacesTheDefaultUntilCleared) {
    TextMeasurer::SetHook([](std::string_view, int, bool) { return TextMetrics{7.0f, 3.0f, 1}; });
    EXPECT_FLOAT_EQ(TextMeasurer::Measure("anything", 10, false).width, 7.0f);
    // Without this the fixed 7 by 3 answer would leak into later tests; afterwards "ab" gives 2 *
    // 5 = 10 again.
    TextMeasurer::SetHook(nullptr);
    EXPECT_FLOAT_EQ(TextMeasurer::Measure("ab", 10, false).width, 10.0f);
}

}  // namespace
}  // namespace engine
