/*
 * Declares the guild card as a passive view: plain values go in through one setter per aspect of
 * the guild, and controls come out through getters. The view pieces are handed over together in a
 * Parts bundle and held as engine::Ref members, which the getters read. The class declares no
 * events and no Awake or OnDestroy of its own, so reacting to a press is left to code that takes a
 * button from its getter. Configure therefore belongs before the setters and getters are used.
 */
#pragma once

#include <string>

#include "core/storage/NotificationState.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ui/widgets/UIWithNotice.h"
#include "ui/widgets/VColorButton.h"

// The guild card: the guild's name, description, emblem, members, openness, total score and
// level progress, and the controls that depend on the player's own rank. Names and
// descriptions are player text, shown as typed.
class VGuildTab : public engine::MonoBehaviour {
public:
    // The {0} is the slot for the role id, so the text has to go through a formatter before it is
    // logged.
    static constexpr const char* UNKNOWN_ROLE_WARNING = "GuildTab.SetRole - Unknown roleID: {0}";
    static constexpr const char* PUBLIC_LABEL = "public_guild_label";
    static constexpr const char* PRIVATE_LABEL = "private_guild_label";
    // The emblem folder below the interface icons.
    static constexpr const char* EMBLEM_PATH = "tree";

    // Plain pointers that own nothing; each defaults to null, so a caller can name only the
    // controls its layout has.
    struct Parts {
        engine::Transform* MembersList = nullptr;
        engine::Button* ButtonSettings = nullptr;
        engine::Button* ButtonUpgrade = nullptr;
        VColorButton* ButtonLeave = nullptr;
        engine::Text* Name = nullptr;
        engine::Text* Description = nullptr;
        engine::Text* Members = nullptr;
        engine::Text* OpenState = nullptr;
        engine::Text* Totalscores = nullptr;
        engine::Image* Icon = nullptr;
        engine::GameObject* RequestPanel = nullptr;
        engine::Slider* LevelProgress = nullptr;
        engine::Text* Level = nullptr;
        engine::Text* LevelProgressText = nullptr;
        UIWithNotice* NewLevelNotice = nullptr;
    };
    void Configure(const Parts& parts);

    void Name(const std::string& name);
    void Description(const std::string& description);
    void Emblem(const std::string& icon);
    void SetMembersCount(int curMembers, int maxMembers);
    void IsOpen(bool open);
    // Wider than the int counts around it: two members with 2,000,000,000 points each already
    // total 4,000,000,000, which an int cannot hold.
    void TotalMemebersScores(long long scores);
    void Level(int level);
    void SetProgress(int curValue, int nextLevel);
    void SetRole(int role);
    void SetNewLevelNotice(NotificationState state);

    // The getters pass on whatever the Ref yields, which is null when no control is held, so
    // callers test the pointer before use.
    engine::Button* ButtonSettings() const { return _buttonSettings.Get(); }
    engine::Button* ButtonUpgrade() const { return _buttonUpgrade.Get(); }
    VColorButton* ButtonLeave() const { return _buttonLeave.Get(); }
    engine::GameObject* RequestPanel() const { return _requestPanel.Get(); }
    // The scene object two levels above the member rows.
    engine::GameObject* MembersBlock() const;
    engine::Transform* MembersList() const { return _membersList.Get(); }

    void Visit(engine::Visitor& visitor) override;

private:
    // One Ref for each Parts field. In the sibling views a control takes four matching entries:
    // the Parts field, the Ref, the assignment in Configure and the line in Visit.
    engine::Ref<engine::Transform> _membersList;
    engine::Ref<engine::Button> _buttonSettings;
    engine::Ref<engine::Button> _buttonUpgrade;
    engine::Ref<VColorButton> _buttonLeave;
    engine::Ref<engine::Text> _name;
    engine::Ref<engine::Text> _description;
    engine::Ref<engine::Text> _members;
    engine::Ref<engine::Text> _openState;
    engine::Ref<engine::Text> _totalscores;
    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::GameObject> _requestPanel;
    engine::Ref<engine::Slider> _levelProgress;
    engine::Ref<engine::Text> _level;
    engine::Ref<engine::Text> _levelProgressText;
    engine::Ref<UIWithNotice> _newLevelNotice;
};
