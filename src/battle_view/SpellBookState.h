#pragma once

// Whether the spell book can be opened now, and why not.
enum class SpellBookState { Off = 0, NoManas = 1, NoScrolls = 2, OtherPlayerTurn = 3, Enable = 4 };
