/*
 * Checks how LocalizationService picks a locale, looks texts up and builds descriptions from them.
 * A test chooses a translation with SetTranslation, then asks for single keys or for descriptions,
 * whose texts are formatted with their parameters and joined. Problems do not reach the caller as
 * exceptions: a missing key or malformed item still gives a text to show, and the log says what
 * went wrong. Tests that count log lines therefore clear the log after their set-up.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/CoreFixtures.h"
#include "core/storage/DataStorageService.h"
#include "core/text/LocalizationService.h"
#include "platform/prefs/DevicePreferences.h"
#include "support/TestHost.h"

namespace {

using engine::LogType;
using P = std::vector<DescriptionParam>;

// The keys are lower case because look-ups fall back to that form. Two texts are there to fail:
// k_second asks for parameter 1, which is missing when only one is given, and k_unclosed has a
// quote that never ends.
SubclassTranslation English() {
    SubclassTranslation translation;
    translation.Key = "en";
    translation.Label = "English";
    translation.LanguageValues = {
        {"k_count", "Count: {0:N0}"},    {"k_tail", " and more"}, {"k_second", "{1}"},
        {"k_price", "{0} costs {1:F2}"}, {"k_plain", "Plain"},   {"k_unclosed", "Score {0:0 'pts}"},
    };
    return translation;
}

// The two lists are matched by position: params[0] belongs to keys[0], and so on.
SubclassDescription Description(std::vector<std::string> keys, std::vector<P> params) {
    SubclassDescription description;
    description.Key = std::move(keys);
    description.Params = std::move(params);
    return description;
}

class LocalizationTest : public engine::testing::EngineTest {
protected:
    // The system language is set through a static function, so it is put back here to keep a test
    // that chose Russian from affecting the next one.
    void TearDown() override {
        LocalizationService::SetSystemLanguage("English");
        EngineTest::TearDown();
    }
    // Fetches the instance on each call because one test resets the singletons midway, after which
    // a stored reference would point at the old service.
    LocalizationService& Localization() { return LocalizationService::Instance(); }
    int Count(std::string_view text, LogType type) { return Host().CountLog(text, type); }
};

TEST_F(LocalizationTest, LocaleFallsBackToTheSystemLanguageUntilATranslationIsChosen) {
    struct Case {
        const char* systemLanguage;
        const char* expected;
    };
    // Russian has its own locale, while German has none here and falls back to "en".
    for (const Case c : {Case{"Russian", "ru"}, Case{"English", "en"}, Case{"German", "en"}}) {
        SCOPED_TRACE(c.systemLanguage);
        LocalizationService::SetSystemLanguage(c.systemLanguage);
        EXPECT_EQ(Localization().Locale(), c.expected);
    }

    LocalizationService::SetSystemLanguage("Russian");
    Localization().SetTranslation(English());
    EXPECT_EQ(Localization().Locale(), "en");
    EXPECT_EQ(Localization().Culture().Name, "en-US");
    EXPECT_EQ(platform::DevicePreferences::Instance().GetString("LOCALE_KEY"), "\"en\"")
        << "kept as JSON text in the device preferences";

    // The next run starts with a fresh service and finds the stored locale.
    Host().ResetSingletons();
    // The system language is still Russian, so "en" can only come from the stored preference. Only
    // the locale is kept between runs; the translation has to be set again.
    EXPECT_EQ(Localization().Locale(), "en");
    EXPECT_FALSE(Localization().Translation().has_value());
}

TEST_F(LocalizationTest, CultureFollowsTheChosenTranslation) {
    const auto config = core_fixtures::WorldConfig();
    // Guards the two index accesses below: entry 1 is the Russian translation and entry 0 the
    // English one.
    ASSERT_EQ(config.Translation.size(), 2u);
    Localization().SetTranslation(config.Translation[1]);
    EXPECT_EQ(Localization().Locale(), "ru");
    EXPECT_EQ(Localization().Culture().Name, "ru-RU");
    EXPECT_EQ(Localization().GetValue("item_gold"), "Золото");
    Localization().SetTranslation(config.Translation[0]);
    EXPECT_EQ(Localization().Culture().Name, "en-US");
    EXPECT_EQ(Localization().GetValue("ITEM_GOLD"), "Gold");
}

// A failed TryGetValue still writes the key into the output, so callers always have something to
// show. An empty key is a special case that answers an empty text and logs nothing.
TEST_F(LocalizationTest, LookUpsAnswerTheKeyAndWarnWhenNothingIsFound) {
    std::string value;
    EXPECT_FALSE(Localization().TryGetValue("k_plain", value));
    EXPECT_EQ(value, "k_plain");
    EXPECT_EQ(Count("Not set Translation", LogType::Warning), 1);

    Localization().SetTranslation(English());
    Host().ClearLog();
    EXPECT_TRUE(Localization().TryGetValue("K_Plain", value)) << "found under its lower-case form";
    EXPECT_EQ(value, "Plain");
    EXPECT_EQ(Localization().GetValue("Missing_Key"), "Missing_Key");
    EXPECT_EQ(Count("Can't find localization key: Missing_Key", LogType::Warning), 1)
        << "the warning shows the key as asked";
    Host().ClearLog();
    EXPECT_EQ(Localization().GetValue(""), "");
    EXPECT_TRUE(Host().LogLines().empty());
}

TEST_F(LocalizationTest, DescriptionsFormatEachKeyWithItsOwnParameters) {
    Localization().SetTranslation(English());
    struct Case {
        const char* name;
        SubclassDescription description;
        const char* expected;
    };
    // The count shows as 12 500, with a space between thousands, although the chosen translation
    // has the en-US culture. A key without a parameter list is still shown, as the case with two
    // keys and no lists proves.
    const std::vector<Case> cases = {
        {"grouped count then a key without parameters",
         Description({"k_count", "k_tail"}, {P{std::int64_t{12500}}, P{}}), "Count: 12 500 and more"},
        {"text and fixed decimals", Description({"k_price", "k_plain"}, {P{std::string("Sword"), 12.5}, P{}}),
         "Sword costs 12.50Plain"},
        {"fewer parameter lists than keys", Description({"k_plain", "k_plain"}, {}), "PlainPlain"},
        {"no keys", Description({}, {}), ""},
        {"a missing key shows itself", Description({"nope"}, {P{}}), "nope"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Localization().GetDescription(c.description), c.expected);
        // Despite its name, this method must give the same text as GetDescription. The space
        // before "and more" comes from the translated text itself.
        EXPECT_EQ(Localization().GetDescriptionConcatWithSpace(c.description), c.expected);
    }
}

// Each key is formatted on its own, so one failure does not spoil its neighbours. Here "Count: 3"
// and " and more" come out as usual, while k_second has one parameter, finds no index 1 and shows
// its raw {1} between them.
TEST_F(LocalizationTest, AMalformedItemLogsTheErrorAndShowsTheRawTextOfThatKeyOnly) {
    Localization().SetTranslation(English());
    Host().ClearLog();
    const auto description =
        Description({"k_count", "k_second", "k_tail"}, {P{std::int64_t{3}}, P{std::int64_t{5}}, P{}});
    EXPECT_EQ(Localization().GetDescription(description), "Count: 3{1} and more");
    EXPECT_EQ(Count("k_second => {1}  / Array size:1\n"
                    "Index (zero based) must be greater than or equal to zero and less than the size of "
                    "the argument list.",
                    LogType::Error),
              1)
        << Host().LogText();
}

// Here the parameter exists and it is the pattern that is broken. The result is the same: raw text
// for that key, one error in the log, and k_plain still follows.
TEST_F(LocalizationTest, ANumberPatternThatCannotBeReadLogsTheErrorAndShowsTheRawText) {
    Localization().SetTranslation(English());
    Host().ClearLog();
    const auto description = Description({"k_unclosed", "k_plain"}, {P{std::int64_t{5}}, P{}});
    EXPECT_EQ(Localization().GetDescription(description), "Score {0:0 'pts}Plain");
    EXPECT_EQ(Count("k_unclosed => Score {0:0 'pts}  / Array size:1\nUnclosed quote in the number pattern.",
                    LogType::Error),
              1)
        << Host().LogText();
}

TEST_F(LocalizationTest, DescriptionListsAreJoinedWithNothingBetween) {
    Localization().SetTranslation(English());
    const std::vector<SubclassDescription> descriptions = {
        Description({"k_plain"}, {P{}}),
        Description({"k_count"}, {P{1000.0}}),
    };
    // The 1000.0 is a double and still shows as 1 000, so whole-number grouping does not depend on
    // an integer parameter.
    EXPECT_EQ(Localization().GetDescriptions(descriptions), "PlainCount: 1 000");
    EXPECT_EQ(Localization().GetDescriptionsConcatWithSpace(descriptions), "PlainCount: 1 000");
    EXPECT_EQ(Localization().GetDescriptions({}), "");
}

}  // namespace
