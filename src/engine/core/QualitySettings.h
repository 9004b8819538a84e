#pragma once

#include <string>
#include <vector>

namespace engine {

// The graphics quality levels, by index into their names. Headless: a level changes no
// rendering, it is only kept. The reset of singletons restores the default levels
// ("Very Low" .. "Ultra") at "Ultra".
class QualitySettings {
public:
    static const std::vector<std::string>& names();
    // Replaces the levels; the current level is clamped into the new list. An empty list
    // is refused (with an error logged).
    static void SetNames(std::vector<std::string> names);
    static int GetQualityLevel();
    // Out-of-range levels are clamped.
    static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
    // One level up or down; at the top or bottom nothing changes.
    static void IncreaseLevel(bool applyExpensiveChanges = false);
    static void DecreaseLevel(bool applyExpensiveChanges = false);
};

}  // namespace engine
