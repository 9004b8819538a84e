#pragma once

#include <string>
#include <vector>

// One splash of a set: its asset name, the window level it opens at and the window it opens
// under (empty: any).
struct TutorialSplashInfo {
    std::string Id;
    int Level = 0;
    std::string Parent;

    bool operator==(const TutorialSplashInfo&) const = default;
};
