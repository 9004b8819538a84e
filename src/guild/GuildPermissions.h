#pragma once

// What the member card offers a viewer on an entry of the guild's list. The server checks
// every action again: this only decides which controls are shown.
class GuildPermissions {
public:
    struct Controls {
        bool Kick = false;
        // Handing over the mastership and the officer toggle.
        bool Roles = false;
        bool operator==(const Controls&) const = default;
    };
    // Nothing on the viewer's own entry; the master may expel anybody else and change the
    // roles of members and officers; an officer may expel members and refuse requests.
    static Controls For(int viewerRank, int viewerUid, int targetRank, int targetUid);
};
