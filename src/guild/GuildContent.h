#pragma once

#include "engine/core/Transform.h"

class CTeamManager;
class GuildPresenter;

// The guild window as scene content: "Guild" with its window animation (kept when it
// closes), under "Window" the title, the close button, the "Tabs" buttons (join, create,
// guild, bosses, leaderboard, requests: one exclusive group, each with its view) and the
// views: the guild card "Guild Tab" (texts, emblem, level bar, the members block holding
// "Members" with the requester panel beside it, the settings, upgrade and two-state leave
// buttons), the "Leaderboard Tab" (its grid with one template row and the separator), and
// the join, create, bosses, requests and upgrade views that their own tabs fill. Made
// inactive under the parent, as the window stack shows it. Beside it, under the same parent,
// the member card popup "Guild Member" (the card "Info", "Kick Button", "Master Button",
// "Officer Toggle", "Close Button"). The members hold one template row "Member"; the requests
// tab its "Info Label" and, under "Requests Scroll/Requests", one template row "Request".
class GuildContent {
public:
    static constexpr const char* WINDOW_NAME = "Guild";
    static constexpr const char* MEMBER_CARD_NAME = "Guild Member";
    // The bosses tab copies `teamManagerTemplate` (the scene's team selection); without one the
    // window holds its own under its "Templates".
    static GuildPresenter* Build(engine::Transform* parent, CTeamManager* teamManagerTemplate = nullptr);
};
