#pragma once

#include <optional>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "net/api/GuildsRatingListResponse.h"
#include "rx/SerialDisposable.h"

// One row of the guild rating.
class ListItemGuildRating : public engine::MonoBehaviour {
public:
    struct Parts {
        engine::Text* Position = nullptr;
        engine::Text* Name = nullptr;
        engine::Image* Icon = nullptr;
        engine::Text* Level = nullptr;
        engine::Text* Members = nullptr;
        engine::Text* Scores = nullptr;
        engine::GameObject* Highlight = nullptr;
    };
    void Configure(const Parts& parts);
    // The guild name is player text, shown as typed.
    void Show(const SubclassRatingGuildInfo& row, bool self);

    void Visit(engine::Visitor& visitor) override;

private:
    engine::Ref<engine::Text> _position;
    engine::Ref<engine::Text> _name;
    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::Text> _level;
    engine::Ref<engine::Text> _members;
    engine::Ref<engine::Text> _scores;
    engine::Ref<engine::GameObject> _highlight;
};

// The guild leaderboard: each time it is shown it asks for the rating and lists it, the rows
// that do not run on from position 1 (the player's own guild at its place) below a separator.
class VGuildLeaderboardTab : public engine::MonoBehaviour {
public:
    // Where the separator goes: the first index at which the positions stop running on from
    // 1, the row count when they never stop.
    static int SeparatorIndex(const std::vector<SubclassRatingGuildInfo>& rows);

    void Configure(engine::GameObject* rankGrid, engine::Transform* container, engine::Transform* separator);
    const std::optional<GuildsRatingListResponse>& ResponseTop() const { return _responseTop; }

    void Visit(engine::Visitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Show(const GuildsRatingListResponse& answer);

    engine::Ref<engine::GameObject> _rankGrid;
    engine::Ref<engine::Transform> _container;
    engine::Ref<engine::Transform> _separator;
    std::optional<GuildsRatingListResponse> _responseTop;
    rx::SerialDisposable _request;
};
