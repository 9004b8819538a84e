#pragma once

#include "engine/core/Transform.h"

class QuestsPresenter;

// The quests window as scene content: the window with its open and close animation, the
// title, the help and close buttons; the tab controls "Tabs" (missions, daily, orders and
// achievements, each bound to ChangeTab, the first three carrying their badges); the
// missions detail; the orders panel with the order detail, the no-orders panel and its reset
// time; the daily rows' "Daily", the order rows' "Orders" and the achievement groups'
// "Achievements" containers, each holding its row template. Made inactive under the parent,
// where it stays: the window manager shows and hides it.
class QuestsWindowContent {
public:
    static QuestsPresenter* Build(engine::Transform* parent);
};
