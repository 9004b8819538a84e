/*
 * Keeps level names and a current index in resettable state, and passes each index it stores
 * through one clamp so that it fits the list. The state is fetched anew on each access instead of
 * being cached here.
 */
#include "engine/core/QualitySettings.h"

#include <algorithm>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Singletons.h"

namespace engine {

namespace {

struct QualityState {
    std::vector<std::string> names = {"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
    int level = 5;
};

QualityState& State() {
    return ResettableState<QualityState>();
}

int Clamped(int level) {
    // The upper bound is the last index: with six names, 9 becomes 5 and -1 becomes 0. The list
    // must not be empty, or the bounds would cross; SetNames ensures that.
    return std::clamp(level, 0, static_cast<int>(State().names.size()) - 1);
}

}  // namespace

const std::vector<std::string>& QualitySettings::names() {
    return State().names;
}

void QualitySettings::SetNames(std::vector<std::string> names) {
    if (names.empty()) {
        Debug::LogError("QualitySettings::SetNames: at least one level is needed");
        return;
    }
    State().names = std::move(names);
    // Must follow the replacement, as the clamp reads the new size: going from six names to three
    // moves level 5 to 2.
    State().level = Clamped(State().level);
}

int QualitySettings::GetQualityLevel() {
    return State().level;
}

void QualitySettings::SetQualityLevel(int level, bool /*applyExpensiveChanges*/) {
    State().level = Clamped(level);
}

void QualitySettings::IncreaseLevel(bool applyExpensiveChanges) {
    SetQualityLevel(GetQualityLevel() + 1, applyExpensiveChanges);
}

void QualitySettings::DecreaseLevel(bool applyExpensiveChanges) {
    SetQualityLevel(GetQualityLevel() - 1, applyExpensiveChanges);
}

}  // namespace engine
