/*
 * Checks that Progress hands reported values to its function in order and before Report returns,
 * also through IProgress, and that one without a function ignores them.
 */
#include "engine/core/Progress.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ProgressTest, ReportsReachTheFunctionInOrderThroughTheInterface) {
    std::vector<float> seen;
    engine::Progress<float> progress([&](float value) { seen.push_back(value); });
    engine::IProgress<float>& sink = progress;
    sink.Report(0.25f);
    sink.Report(1.0f);
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 1.0f}));
}

TEST(ProgressTest, AnEmptyProgressIgnoresReports) {
    engine::Progress<int> progress;
    EXPECT_NO_THROW(progress.Report(3));
}

}  // namespace
