#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Sprite;
class Transform;
}  // namespace engine
class UIWithNotice;
class VColorButton;

// The parts the quests window, the mailbox and the quest dialog are made of alike, as their
// content lays them out.
class ProgressUi {
public:
    // A plain sprite standing in for the art of that name.
    static std::shared_ptr<engine::Sprite> Shape(const std::string& name);
    // A button with one face per state (its sprite named as given) and a "disabled" face.
    static VColorButton* MakeStateButton(const std::string& name, engine::Transform* parent,
                                         const std::vector<std::string>& faces);
    // A container whose first child is the tile `RewardTiles::Bind` copies: an item tile with
    // its icon, border and count.
    static engine::Transform* MakeRewardTiles(const std::string& name, engine::Transform* parent);
    // A notice badge showing a plain mark.
    static UIWithNotice* MakeBadge(const std::string& name, engine::Transform* parent);
};
