#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "net/api/SubclassGuild.h"
#include "rx/Event.h"
#include "ui/widgets/VColorButton.h"

// One guild of the join tab's list: its card and the join button, which offers to join an
// open guild with free places and to ask to join any other. The name is player text, shown
// as typed.
class VGuildElement : public engine::MonoBehaviour {
public:
    static constexpr int JOIN_BUTTON_STATE_JOIN = 0;
    static constexpr int JOIN_BUTTON_STATE_REQUEST = 1;
    static constexpr const char* FLAGS_ICON_PREFIX = "flags/";

    struct Parts {
        engine::Text* Name = nullptr;
        engine::Text* Level = nullptr;
        engine::Text* RankPve = nullptr;
        engine::Text* RankPvp = nullptr;
        engine::Text* Limit = nullptr;
        engine::Image* LangIcon = nullptr;
        engine::Image* Emblem = nullptr;
        VColorButton* ButtonJoin = nullptr;
    };
    void Configure(const Parts& parts);

    void Binding(const SubclassGuild& guild);
    // Bound to the join button's press: raises OnJoin with the row.
    void OnClickJoin();
    // Raised by either state of the join button.
    const rx::Event<VGuildElement*>& OnJoin() const { return _onJoin; }
    int GuildId() const { return _guildId; }
    VColorButton* ButtonJoin() const { return _buttonJoin.Get(); }

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;

private:
    engine::Ref<engine::Text> _name;
    engine::Ref<engine::Text> _level;
    engine::Ref<engine::Text> _rankPve;
    engine::Ref<engine::Text> _rankPvp;
    engine::Ref<engine::Text> _limit;
    engine::Ref<engine::Image> _langIcon;
    engine::Ref<engine::Image> _emblem;
    engine::Ref<VColorButton> _buttonJoin;
    rx::Event<VGuildElement*> _onJoin;
    int _guildId = 0;
};
