/*
 * Turns layer names into bit masks and passes name lookups on to the shared LayerTable.
 */
#include "engine/physics/LayerMask.h"

#include "engine/physics/LayerTable.h"

namespace engine {

int LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
    int mask = 0;
    for (std::string_view name : layerNames) {
        const int layer = NameToLayer(name);
        // An unknown name comes back as -1, which can't be a shift count. With the built-in names,
        // "Default" and "Water" give 1 | 16 = 17.
        if (layer >= 0) mask |= 1 << layer;
    }
    return mask;
}

int LayerMask::NameToLayer(std::string_view layerName) {
    return LayerTable::Instance().NameToLayer(layerName);
}

std::string LayerMask::LayerToName(int layer) {
    return LayerTable::Instance().LayerToName(layer);
}

}  // namespace engine
