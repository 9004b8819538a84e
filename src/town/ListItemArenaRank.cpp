/*
 * Fills one leaderboard row through its three text references, which Configure sets in code and
 * Visit exposes by name.
 */
#include "town/ListItemArenaRank.h"

#include "engine/core/Visitor.h"
#include "ui/text/PlainText.h"

void ListItemArenaRank::SetName(const std::string& name) {
    PlainText::Show(_name.Get(), name);
}

void ListItemArenaRank::SetLevel(int level) {
    // Without a text the number is dropped, not kept for a later Configure, so the row has to be
    // configured first.
    if (_level) _level->SetText(std::to_string(level));
}

void ListItemArenaRank::SetPosition(int position) {
    if (_position) _position->SetText(std::to_string(position));
}

void ListItemArenaRank::Configure(engine::Text* name, engine::Text* position, engine::Text* level) {
    _name = name;
    _position = position;
    _level = level;
}

void ListItemArenaRank::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_name", _name);
    visitor.Reference("_position", _position);
    visitor.Reference("_level", _level);
}
