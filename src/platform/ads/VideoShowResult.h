#pragma once

namespace platform {

// How a shown video ended.
enum class VideoShowResult { Failed = 0, Skipped = 1, Finished = 2 };

}  // namespace platform
