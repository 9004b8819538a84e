#pragma once

#include "engine/core/Transform.h"

class VBossTab;
class VGuildUpgradeTab;

// The guild window's bosses and level upgrade tabs as scene content, under the window.
//   "Bosses Tab": "Time Left" and "Bosses", whose child 0 "Boss" is the row template: "Icon",
//   "Name", "Rewards" (one reward tile), "Lock", "Complete" and the "Action Button" with its
//   "Label" and its "Price" (the reset cost chip "Cost").
//   "Upgrade Tab" (hidden): "Emblem", "Level", "Level Progress" (its "Fill Area" and "Fill")
//   with "Upgrade Progress" and its "Background" over it, "Level Progress Text", the chip
//   "Cost", the "Minus", "Plus" and "Upgrade" buttons and the "Bonuses" scroll whose
//   "Content" holds the bonus row template "Bonus" ("Name", "Level").
class GuildBossContent {
public:
    static VBossTab* BuildBossTab(engine::Transform* window);
    static VGuildUpgradeTab* BuildUpgradeTab(engine::Transform* window);
};
