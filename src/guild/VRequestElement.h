#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "net/api/SubclassGuildMembersList.h"
#include "rx/Event.h"
#include "ui/widgets/VColorButton.h"

// One join request: the asker's nick (player text, shown as typed) and score, accept and
// reject; a press on the row asks for the asker's card. Accepting into a full guild is
// answered here with a warning and goes no further.
class VRequestElement : public engine::MonoBehaviour {
public:
    static constexpr const char* GUILD_FULL_KEY = "guild_max_members_label";

    struct Parts {
        engine::Text* Name = nullptr;
        engine::Text* Scores = nullptr;
        VColorButton* Accept = nullptr;
        engine::Button* Reject = nullptr;
        engine::Button* Info = nullptr;
    };
    void Configure(const Parts& parts);

    // The accept button looks disabled while the guild is full; it stays pressable.
    void Binding(const SubclassGuildMembersList& member, bool guildIsFull);
    void OnClickInfo();
    void OnClickAccept();
    void OnClickReject();

    const rx::Event<VRequestElement*>& OnInfo() const { return _onInfo; }
    const rx::Event<VRequestElement*>& OnAccept() const { return _onAccept; }
    const rx::Event<VRequestElement*>& OnReject() const { return _onReject; }
    int Uid() const { return _uid; }

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Text> _name;
    engine::Ref<engine::Text> _scores;
    engine::Ref<VColorButton> _accept;
    engine::Ref<engine::Button> _reject;
    engine::Ref<engine::Button> _info;
    rx::Event<VRequestElement*> _onInfo;
    rx::Event<VRequestElement*> _onAccept;
    rx::Event<VRequestElement*> _onReject;
    int _uid = 0;
};
