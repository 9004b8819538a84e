#pragma once

namespace platform {

// A player's presence as the social service reports it.
enum class UserState { Online = 0, OnlineAndAway = 1, OnlineAndBusy = 2, Offline = 3, Playing = 4 };

}  // namespace platform
