#pragma once

#include <string>

// The inventory window's tag filter values.
enum class ETags {
    All = 0,
    Currency = 1,
    Item = 2,
    Scroll = 3,
    Air = 4,
    Fire = 5,
    Earth = 6,
    Death = 7,
    Water = 8,
    Wear = 9,
    Vexmorite = 10,
    Resource = 11
};

// The item tag of a value; the empty text for All and outside the table.
inline std::string TagName(ETags tag) {
    static const char* const names[] = {"",      "currency", "item",  "scroll", "air",      "fire",
                                        "earth", "death",    "water", "wear",   "pet_soul", "resource"};
    const int index = static_cast<int>(tag);
    return index >= 0 && index < 12 ? names[index] : "";
}

// The value of an item tag; All for a tag outside the table.
inline ETags TagFromName(const std::string& name) {
    for (int i = 1; i < 12; ++i)
        if (TagName(static_cast<ETags>(i)) == name) return static_cast<ETags>(i);
    return ETags::All;
}
