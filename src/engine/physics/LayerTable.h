#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/core/Singleton.h"

namespace engine {

// The names of the 32 object layers: the engine's built-in ones and those the game's
// content names.
class LayerTable : public Singleton<LayerTable> {
public:
    static constexpr int Count = 32;

    // -1 for a name no layer has.
    int NameToLayer(std::string_view name) const;
    // Empty for an unnamed layer or one out of range.
    const std::string& LayerToName(int layer) const;
    // Ignored for a layer out of range.
    void SetLayerName(int layer, std::string name);

private:
    friend class Singleton<LayerTable>;
    LayerTable();

    std::array<std::string, Count> _names;
};

}  // namespace engine
