#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Sprite;
}  // namespace engine
class EffectInfo;

namespace battle_view_fixtures {

// A sprite known by its name.
std::shared_ptr<engine::Sprite> NamedSprite(const std::string& name);

// An effect icon template under `parent`: its picture, a border showing "own border", a
// mask, the count and turns badges ("CountBadge/Value", "TurnsBadge/Value") and an animator
// with the triggers "Add", "Modify", "Remove" and "Exit".
EffectInfo* MakeEffectIconTemplate(engine::GameObject* parent);

// The icon's triggers fired since the last call, in that order; they are reset.
std::vector<std::string> FiredTriggers(const EffectInfo* icon);

}  // namespace battle_view_fixtures
