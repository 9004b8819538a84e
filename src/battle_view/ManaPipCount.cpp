/*
 * Limits a maximum to the row's room and logs when it is cut.
 */
#include "battle_view/ManaPipCount.h"

#include <string>

#include "engine/core/Debug.h"

int ManaPipCount::Count(int maximum) {
    if (maximum <= MAX_PIPS) return maximum < 0 ? 0 : maximum;
    // An empty optional differs from any int, so a first 35 is logged and a repeated 35 is not.
    if (_warned != maximum) {
        _warned = maximum;
        engine::Debug::LogWarning("[Mana] the server's maximum " + std::to_string(maximum) +
                                  " is more than the row's room of " + std::to_string(MAX_PIPS) +
                                  " pips; a full row is shown");
    }
    return MAX_PIPS;
}
