#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "net/api/SubclassGuildMembersList.h"
#include "rx/Event.h"

// One row of the guild's members: number, nick (player text, shown as typed), rank and
// scores; a press asks for the member's card.
class VMemberElement : public engine::MonoBehaviour {
public:
    // The rank's name, by rank id.
    static constexpr const char* ROLE_KEY = "guild_roleid_{0}";

    struct Parts {
        engine::Text* Name = nullptr;
        engine::Text* Status = nullptr;
        engine::Text* ScoresPve = nullptr;
        engine::Text* ScoresPvp = nullptr;
        engine::Text* Scores = nullptr;
        engine::Text* Index = nullptr;
        // The row's own press.
        engine::Button* Info = nullptr;
    };
    void Configure(const Parts& parts);

    // The number is the row's place among its siblings, from 1.
    void Binding(const SubclassGuildMembersList& member);
    void HighlightedSelf(bool self);
    void OnClickInfo();

    const rx::Event<VMemberElement*>& OnInfo() const { return _onInfo; }
    int Uid() const { return _uid; }

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Text> _name;
    engine::Ref<engine::Text> _status;
    engine::Ref<engine::Text> _scoresPve;
    engine::Ref<engine::Text> _scoresPvp;
    engine::Ref<engine::Text> _scores;
    engine::Ref<engine::Text> _index;
    engine::Ref<engine::Button> _info;
    engine::Color _highlightedSelfColor{253.0f / 255.0f, 247.0f / 255.0f, 109.0f / 255.0f, 1.0f};
    rx::Event<VMemberElement*> _onInfo;
    int _uid = 0;
};
