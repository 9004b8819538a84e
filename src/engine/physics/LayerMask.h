#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// A set of layers as bits: layer n is bit 1 << n.
struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int mask) : value(mask) {}
    constexpr operator int() const { return value; }

    static constexpr int Everything = -1;
    // Rays ignore this layer unless a mask names it ("Ignore Raycast").
    static constexpr int DefaultRaycastLayers = ~(1 << 2);

    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && (value & (1 << layer)) != 0;
    }

    // The mask of the named layers; names no layer has are skipped.
    static int GetMask(std::initializer_list<std::string_view> layerNames);
    static int NameToLayer(std::string_view layerName);
    static std::string LayerToName(int layer);
};

}  // namespace engine
