#pragma once

namespace engine::detail {

// Frame times are sums of frame steps; a due time reached up to rounding counts as reached,
// so a one-second wait at 60 frames per second ends on the 60th frame, not the 61st.
inline bool IsDue(double now, double due) {
    return now >= due - 1e-9;
}

}  // namespace engine::detail
