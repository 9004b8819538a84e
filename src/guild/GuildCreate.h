#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "net/api/GuildCreateNameExistResponse.h"
#include "rx/CompositeDisposable.h"

class GuildPresenter;
class VCreateTab;

// The guild window's one form with two uses: founding a guild for a price (create mode, for
// a player without a guild) and changing the player's guild (edit mode, from the guild
// card's settings button; the name stays). The emblem chooser serves both.
class GuildCreate : public engine::MonoBehaviour {
public:
    static constexpr const char* EMBLEMS_FOLDER = "UI/Icons/tree/";
    // What an emblem's asset path starts with before its icon name.
    static constexpr const char* ICONS_PATH = "Assets/ResourcesNotEmbeded/UI/Icons/";
    static constexpr const char* PRICE_ID = "gold";
    static constexpr int PRICE_COUNT = 1000;
    static constexpr const char* NAME_NEED = "guild_guildname_need";
    static constexpr const char* NAME_EXISTS = "guild_guildname_exists";
    static constexpr const char* NAME_INCORRECT = "guild_guildname_incorrect";
    static constexpr const char* PAY_MONEY_SOUND = "KestromAudio / PayMoney";
    static constexpr const char* NO_LANGUAGE_WARNING = "[Guild] no language chosen: nothing is sent";

    // A name check's reply with the name it was asked for.
    struct NameCheck {
        std::string Name;
        GuildCreateNameExistResponse Reply;
    };

    struct Parts {
        GuildPresenter* Window = nullptr;
        VCreateTab* Tab = nullptr;
        engine::GameObject* ChooseEmblem = nullptr;
        engine::Transform* ChooseEmblemContent = nullptr;
        engine::Button* ChooseEmblemComplete = nullptr;
    };
    void Configure(const Parts& parts);

    void SetupCreateTab();
    void OpenSettingsGuild();
    // Ends the form's handlers and its requests (each set-up of the window does).
    void ClearSubscribers();

    const std::string& SelectedEmblemPath() const { return _selectedEmblemPath; }
    const std::optional<NameCheck>& LastCheckGuildName() const { return _lastCheckGuildName; }

    void Visit(engine::Visitor& visitor) override;

protected:
    void OnDestroy() override;

private:
    void CheckName(const std::string& text);
    void Create();
    // What the form holds, as it is sent; absent without a tab or a chosen language (logged).
    struct Form {
        std::string Lang;
        std::string Description;
        std::string Name;
        std::string Icon;
        bool Open = true;
    };
    std::optional<Form> ReadForm() const;
    void SendCreate();
    void Save();
    void OpenEmblemChooser();
    void ConfirmEmblem();
    void ShowEmblem(const std::string& fileName);
    static std::vector<std::string> EmblemPaths();

    engine::Ref<GuildPresenter> _window;
    engine::Ref<VCreateTab> _tab;
    engine::Ref<engine::GameObject> _chooseEmblem;
    engine::Ref<engine::Transform> _chooseEmblemContent;
    engine::Ref<engine::Button> _chooseEmblemComplete;
    std::string _selectedEmblemPath;
    std::optional<NameCheck> _lastCheckGuildName;
    std::vector<std::string> _emblemPaths;
    rx::CompositeDisposable _disposebleCreateTab;
    rx::CompositeDisposable _disposebleCreateTabChooseEmblem;
};
