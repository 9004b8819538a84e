/*
 * Keeps one name per layer slot and searches the slots in order, so a name given to two layers
 * finds the lower one.
 */
#include "engine/physics/LayerTable.h"

namespace engine {

LayerTable::LayerTable() {
    _names[0] = "Default";
    _names[1] = "TransparentFX";
    _names[2] = "Ignore Raycast";
    _names[4] = "Water";
    _names[5] = "UI";
}

int LayerTable::NameToLayer(std::string_view name) const {
    // Unnamed slots hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    for (int i = 0; i < Count; ++i)
        if (_names[i] == name) return i;
    return -1;
}

const std::string& LayerTable::LayerToName(int layer) const {
    // Static because the result is returned by reference and must outlive the call.
    static const std::string none;
    return layer >= 0 && layer < Count ? _names[layer] : none;
}

void LayerTable::SetLayerName(int layer, std::string name) {
    if (layer >= 0 && layer < Count) _names[layer] = std::move(name);
}

}  // namespace engine
