#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "net/api/ProfileGetInfoResponse.h"
#include "net/api/SubclassTranslation.h"
#include "rx/Disposable.h"
#include "ui/widgets/ProfileInfoView.h"
#include "ui/widgets/UIWithNotice.h"

class VTown;

// The town's profile window: the player's card, the nick and avatar saved with
// "profile.set_profile_info", the language (saved on the device and the server, then the town
// is loaded again and the window reopens through the "profile" deep link), the music and
// sound switches kept by the audio service, and the support mail with its news badge.
class ProfilePresenter : public engine::MonoBehaviour {
public:
    enum class ChooseGroup { ChooseGroupNone = 0, ChooseGroupAvatar = 1, ChooseGroupLanguage = 2 };

    static constexpr const char* AVATARS_FOLDER = "UI/Icons/avatars/";
    // The part of a catalogued asset path before an icon's name.
    static constexpr const char* ICONS_PATH = "Assets/ResourcesNotEmbeded/UI/Icons/";
    static constexpr const char* AVATARS_ICON_PREFIX = "avatars/";
    static constexpr const char* FLAGS_ICON_PREFIX = "flags/";
    static constexpr const char* MUSIC_LABEL_KEY = "profile_music_label";
    static constexpr const char* SOUND_LABEL_KEY = "profile_sound_label";
    static constexpr const char* ON_KEY = "on_short_label";
    static constexpr const char* OFF_KEY = "off_short_label";
    static constexpr const char* OK_KEY = "button_ok";
    static constexpr const char* TOWN_SCENE = "Town";
    static constexpr const char* SUPPORT_LOG = "Open email app";

    // The town's call before each showing.
    void Setup(const ProfileGetInfoResponse& infoResponse, VTown* viewTown);

    // Bound to the window's controls.
    void OnChangeNickBegin();
    void OnChangeNickComplete();
    void OnChooseAvatarBegin();
    void OnChangeLanguageBegin();
    void OnChooseComplete();
    void OnCloseButtonHandler();
    void ShowSupport();

    ChooseGroup CurrentChooseGroup() const { return _chooseGroup; }
    const std::string& CurNick() const { return _curNick; }
    const std::string& CurAvatar() const { return _curAvatar; }

    struct Parts {
        engine::GameObject* ChooseScroll = nullptr;
        engine::Toggle* Music = nullptr;
        engine::Toggle* Sound = nullptr;
        engine::Toggle* Gamecenter = nullptr;
        engine::Text* MusicLabel = nullptr;
        engine::Text* SoundLabel = nullptr;
        engine::Image* FlagButton = nullptr;
        engine::Text* Locale = nullptr;
        std::shared_ptr<engine::Sprite> CloseSprite;
        std::shared_ptr<engine::Sprite> BackSprite;
        engine::Image* CloseButton = nullptr;
        engine::GameObject* Profile = nullptr;
        engine::GameObject* Choose = nullptr;
        engine::Transform* ChooseContentAvatar = nullptr;
        engine::Transform* ChooseContentLang = nullptr;
        engine::GameObject* EditNick = nullptr;
        engine::InputField* EditNickInputField = nullptr;
        ProfileInfoView* InfoView = nullptr;
        UIWithNotice* SupportNotice = nullptr;
    };
    void Configure(const Parts& parts);

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;

private:
    void FollowSwitch(engine::Toggle* toggle, engine::Text* label, const char* labelKey, void (*store)(bool));
    void ShowChoosePanel(bool avatars);
    void ShowProfilePanel();
    // The position among its siblings of the group's first toggle that is on; -1 for none.
    int ChosenIndex() const;
    // Switches the first tile's toggle on when the group has none on.
    void EnsureChoice(engine::Transform& content);
    void AvatarChoiceCompleted();
    void LanguageChoiceCompleted();
    void SaveProfile();
    void ProfileSaved();
    void ProfileRefused(const std::string& message);
    std::string StoredNick() const;

    engine::Ref<engine::GameObject> _chooseScroll;
    engine::Ref<engine::Toggle> _music;
    engine::Ref<engine::Toggle> _sound;
    engine::Ref<engine::Toggle> _gamecenter;
    engine::Ref<engine::Text> _musicLabel;
    engine::Ref<engine::Text> _soundLabel;
    engine::Ref<engine::Image> _flagButton;
    engine::Ref<engine::Text> _locale;
    std::shared_ptr<engine::Sprite> _closeSprite;
    std::shared_ptr<engine::Sprite> _backSprite;
    engine::Ref<engine::Image> _closeButton;
    engine::Ref<engine::GameObject> _profile;
    engine::Ref<engine::GameObject> _choose;
    engine::Ref<engine::Transform> _chooseContentAvatar;
    engine::Ref<engine::Transform> _chooseContentLang;
    engine::Ref<engine::GameObject> _editNick;
    engine::Ref<engine::InputField> _editNickInputField;
    engine::Ref<ProfileInfoView> _infoView;
    engine::Ref<UIWithNotice> _supportNotice;
    // A copy of the cached profile; the cache itself is written on a save.
    std::optional<ProfileGetInfoResponse> _infoResponse;
    engine::Ref<VTown> _viewTown;
    std::string _curNick;
    std::string _curAvatar;
    ChooseGroup _chooseGroup = ChooseGroup::ChooseGroupNone;
    std::string _startLocale;
    std::vector<std::string> _avatarPaths;
};
