#pragma once

namespace engine {

// Where content sits in its box: row (upper, middle, lower) times column (left,
// centre, right). `% 3` gives the column, `/ 3` the row.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

}  // namespace engine
