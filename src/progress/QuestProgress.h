#pragma once

#include <cstdint>

namespace engine {
class Slider;
class TextBase;
}  // namespace engine

// A quest's "cur/max" on its slider and text; the fill shows only once there is progress.
class QuestProgress {
public:
    static void Show(engine::Slider* slider, engine::TextBase* text, std::int64_t cur, std::int64_t max);
};
