#pragma once

namespace engine {

class RectTransform;

// Lays out a tree of interface rectangles at once: layout elements compute their sizes
// children first, controllers place and size parents first, the horizontal axis before
// the vertical one; then every rectangle's position is written.
class LayoutRebuilder {
public:
    static void ForceRebuildLayoutImmediate(RectTransform& root);
};

}  // namespace engine
