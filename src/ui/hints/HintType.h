#pragma once

// The kind of a hint: it picks the tooltip's border and its sub-header.
enum class HintType { Default = 0, Talant = 1, ComplexEffect = 2 };
