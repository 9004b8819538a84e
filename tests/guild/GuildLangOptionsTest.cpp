/*
 * Checks how the guild language options are built from the configured translations, and where the
 * leaderboard puts its separator. The options test fills the world config cache, optionally starts
 * the bundles, then subscribes to Prepare and waits for completion before it looks at the
 * published list. The separator test needs no fixture: it passes plain rows to a static function.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/bundles/BundleFixture.h"
#include "core/caches/WorldConfigCacheService.h"
#include "engine/ui/Sprite.h"
#include "guild/GuildLangOptions.h"
#include "guild/VGuildLeaderboardTab.h"

namespace {

class GuildLangOptionsTest : public BundleTest {
protected:
    // Must run before Prepare is subscribed to. Each label is made from its key, "lang_en" giving
    // "label lang_en", so a label out of place can be traced to its entry.
    static void Languages(const std::vector<std::string>& keys) {
        WorldConfigResponse config;
        for (const std::string& key : keys) {
            SubclassTranslation entry;
            entry.Key = key;
            entry.Label = "label " + key;
            config.Translation.push_back(entry);
        }
        WorldConfigCacheService::Instance().SetCache(config);
    }
};

// The translation list against the options published: labels in order, the flag's name or
// "-" for an option without image, and the index found for each key.
TEST_F(GuildLangOptionsTest, TheOptionsComeOnceEveryFlagHasLoadedOrFailed) {
    struct Case {
        const char* name;
        std::vector<std::string> keys;
        std::vector<std::string> shown;
        std::vector<int> index;
        bool bundles = true;
    };
    // The index goes by the flag's image, not by the label: "lang_xx" has an option at 1, but its
    // image bears another name, so it gives -1 while "lang_de" keeps 2.
    const std::vector<Case> cases = {
        {"every flag", {"lang_en", "lang_de"}, {"label lang_en:lang_en", "label lang_de:lang_de"}, {0, 1}},
        // The bundles' stand-in sprite, which names no language.
        {"a flag the bundles lack",
         {"lang_en", "lang_xx", "lang_de"},
         {"label lang_en:lang_en", "label lang_xx:default_sprite", "label lang_de:lang_de"},
         {0, -1, 2}},
        {"no languages", {}, {}, {}},
        // Without bundles every load fails: the options still come, without images.
        {"flags that fail to load",
         {"lang_en", "lang_de"},
         {"label lang_en:-", "label lang_de:-"},
         {-1, -1},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.bundles) {
            ASSERT_NO_FATAL_FAILURE(Start("guild"));
        }
        Languages(c.keys);
        // Tells "nothing published" apart from an empty list, which the case without languages
        // must still publish once.
        std::optional<GuildLangOptions::Options> published;
        int count = 0;
        bool completed = false;
        // Declared after the locals its callbacks capture by reference, so it is destroyed before
        // them.
        auto subscription = GuildLangOptions::Prepare().Subscribe(
            [&](const GuildLangOptions::Options& options) {
                published = options;
                ++count;
            },
            [](std::exception_ptr) { ADD_FAILURE() << "failed"; }, [&] { completed = true; });
        // Waiting for completion rather than for the first value lets a second publication show in
        // the count.
        ASSERT_TRUE(RunUntil([&] { return completed; }, {10.0}));
        EXPECT_EQ(count, 1);
        ASSERT_TRUE(published);
        std::vector<std::string> shown;
        for (const auto& option : *published)
            shown.push_back(option.text + ":" + (option.image ? option.image->name() : "-"));
        EXPECT_EQ(shown, c.shown);
        std::vector<int> index;
        for (const std::string& key : c.keys) index.push_back(GuildLangOptions::IndexOf(*published, key));
        EXPECT_EQ(index, c.index);
    }
}

SubclassRatingGuildInfo Row(int position) {
    SubclassRatingGuildInfo row;
    row.Position = position;
    return row;
}

TEST(GuildLeaderboardSeparator, StandsWhereThePositionsStopRunningOnFromOne) {
    struct Case {
        std::vector<int> positions;
        int index;
    };
    // The index is the number of leading rows that run on. In {1, 3, 4} the 3 breaks the run,
    // giving 1; an unbroken list gives its size. {5, 6} gives 1, so the separator does not go
    // above the first row. The largest 32-bit int is there because adding one to it would
    // overflow.
    const std::vector<Case> cases = {
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 57}, 10},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 10},
        {{1}, 1},
        {{1, 3, 4}, 1},
        {{1, 2, 2147483647}, 2},
        {{5, 6}, 1},
    };
    for (const Case& c : cases) {
        std::vector<SubclassRatingGuildInfo> rows;
        for (int position : c.positions) rows.push_back(Row(position));
        EXPECT_EQ(VGuildLeaderboardTab::SeparatorIndex(rows), c.index)
            << ::testing::PrintToString(c.positions);
    }
}

}  // namespace
