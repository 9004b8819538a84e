#pragma once

namespace engine {

// What a text measures when laid out without a width limit.
struct TextMetrics {
    float width = 0.0f;
    float height = 0.0f;
    int lines = 0;
};

}  // namespace engine
