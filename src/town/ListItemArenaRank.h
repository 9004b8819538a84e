#pragma once

#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

// A row of the arena leaderboard: the player's position, nick and level. The nick is the
// player's own text and shows as typed.
class ListItemArenaRank : public engine::MonoBehaviour {
public:
    void SetName(const std::string& name);
    void SetLevel(int level);
    void SetPosition(int position);

    void Configure(engine::Text* name, engine::Text* position, engine::Text* level);
    void Visit(engine::Visitor& visitor) override;

private:
    engine::Ref<engine::Text> _name;
    engine::Ref<engine::Text> _position;
    engine::Ref<engine::Text> _level;
};
