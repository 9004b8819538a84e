#pragma once

// The few places where a lower layer asks a game service through a hook of its own (so the
// layers keep their one-way includes): the player's guild for the interface, the player's
// information for attribution, the border sprites of item tiles from the asset bundles, and
// the core services' dialogs on the interface's views (a scene without the view falls back
// as UserDialogs says), the town's quest badge for whichever screen asks for it first, and the
// tutorial stack behind the windows' help buttons.
// The client connects them once at boot; a singletons' reset disconnects them again.
class GameServiceLinks {
public:
    static void Connect();
};
