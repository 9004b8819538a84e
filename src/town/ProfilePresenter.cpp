/*
 * Runs the profile window on the controls that Configure hands it. Awake ties the audio switches
 * and the support badge to their services, and Setup takes a copy of the player's data. Edits go
 * first to _curNick or _curAvatar, then to the server, and reach the stored copy and the shared
 * caches once the server accepts them. _chooseGroup remembers which choice was opened, so that one
 * confirm button can end either. Calls out of this class may destroy the window, which is why
 * callbacks and longer methods check that the object is still alive.
 */
#include "town/ProfilePresenter.h"

#include <cstring>
#include <utility>
#include <vector>

#include "core/audio/AudioService.h"
#include "core/bundles/AssetBundlesManager.h"
#include "core/caches/WorldConfigCacheService.h"
#include "core/profile/ProfileService.h"
#include "core/sdk/EmailService.h"
#include "core/sdk/SupportDeskService.h"
#include "core/social/SocialService.h"
#include "core/text/LocalizationService.h"
#include "engine/core/Debug.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "engine/ui/ToggleGroup.h"
#include "net/api/BaseResponse.h"
#include "net/api/ServerMessageException.h"
#include "net/api/ServerRequest.h"
#include "rx/Observable.h"
#include "town/BuildingsService.h"
#include "town/LangItem.h"
#include "town/VTown.h"
#include "ui/binding/CollectionInstantiator.h"
#include "ui/dialogs/MessageBoxYN.h"
#include "ui/dialogs/ServerRequestChain.h"
#include "ui/hooks/InterfaceIcons.h"
#include "ui/text/VLocalizationText.h"
#include "ui/widgets/EngineHelper.h"
#include "ui/windows/SceneTransition.h"
#include "ui/windows/VWindowAnimation.h"

namespace {

std::string Localized(const std::string& key) {
    return LocalizationService::Instance().GetValue(key);
}

// Gives the text after the last slash: "avatars/cat" becomes "cat", "cat" stays as it is, and a
// path ending in a slash gives an empty string.
std::string LastSegment(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Returns a reference into the shared configuration, so a caller that needs the list to stay
// unchanged while it works takes a copy.
const std::vector<SubclassTranslation>& Translations() {
    return WorldConfigCacheService::Instance().Cache().Translation;
}

engine::Toggle* ToggleOf(engine::Transform& tile) {
    return tile.GetComponent<engine::Toggle>();
}

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

// Has to run before Awake, which reads these references and skips the switches and the badge when
// they are not set.
void ProfilePresenter::Configure(const Parts& parts) {
    _chooseScroll = parts.ChooseScroll;
    _music = parts.Music;
    _sound = parts.Sound;
    _gamecenter = parts.Gamecenter;
    _musicLabel = parts.MusicLabel;
    _soundLabel = parts.SoundLabel;
    _flagButton = parts.FlagButton;
    _locale = parts.Locale;
    _closeSprite = parts.CloseSprite;
    _backSprite = parts.BackSprite;
    _closeButton = parts.CloseButton;
    _profile = parts.Profile;
    _choose = parts.Choose;
    _chooseContentAvatar = parts.ChooseContentAvatar;
    _chooseContentLang = parts.ChooseContentLang;
    _editNick = parts.EditNick;
    _editNickInputField = parts.EditNickInputField;
    _infoView = parts.InfoView;
    _supportNotice = parts.SupportNotice;
}

void ProfilePresenter::Awake() {
    // The stored settings go into the toggles before FollowSwitch is called. FollowSwitch stores
    // the toggle's state at once, so in the other order the toggle's initial state would overwrite
    // the player's setting.
    if (_music) _music->SetIsOnWithoutNotify(AudioService::MusicEnabled());
    if (_sound) _sound->SetIsOnWithoutNotify(AudioService::SoundEnabled());
    // Kept to tell later whether a confirmed language differs from the one the window started
    // with.
    _startLocale = LocalizationService::Instance().Locale();
    FollowSwitch(_music.Get(), _musicLabel.Get(), MUSIC_LABEL_KEY, &AudioService::SetMusicEnabled);
    FollowSwitch(_sound.Get(), _soundLabel.Get(), SOUND_LABEL_KEY, &AudioService::SetSoundEnabled);
    // Without the support desk the badge stays as it is.
    SupportDeskService* desk = SupportDeskService::Instance();
    if (!desk) return;
    // The subscription is tied to this object and its callback is skipped once the object is gone,
    // so the desk's news cannot reach a destroyed badge.
    rx::AddTo(desk->AvailableNews().AsObservable().Subscribe(
                  engine::WhileAlive(this,
                                     [](ProfilePresenter& me, bool news) {
                                         if (me._supportNotice)
                                             me._supportNotice->Setup(news ? NotificationState::New
                                                                           : NotificationState::Nothing);
                                     })),
              *this);
}

// Keeps a switch, its label and its stored setting in step. The same function runs once now and
// again on each change. A missing label does not stop the setting from being stored, but a missing
// toggle ends the whole setup.
void ProfilePresenter::FollowSwitch(engine::Toggle* toggle, engine::Text* label, const char* labelKey,
                                    void (*store)(bool)) {
    if (!toggle) return;
    const engine::Ref<engine::Text> shown(label);
    // The label key is captured as a plain pointer, so it must outlive the listener; the callers
    // pass the class's constants. The text is the localized name, a space and the localized on or
    // off word.
    const auto follow = [shown, labelKey, store](bool on) {
        if (shown) shown->SetText(Localized(labelKey) + " " + Localized(on ? ON_KEY : OFF_KEY));
        store(on);
    };
    // Without this first call the label would stay unset until the player turned the switch.
    follow(toggle->isOn());
    toggle->onValueChanged().AddListener(
        engine::WhileAlive(this, [follow](ProfilePresenter&, bool on) { follow(on); }));
}

void ProfilePresenter::Setup(const ProfileGetInfoResponse& infoResponse, VTown* viewTown) {
    // A copy, so that it holds the last accepted values while an edit is under way; a refused nick
    // is restored from it.
    _infoResponse = infoResponse;
    _viewTown = viewTown;
    _curAvatar = infoResponse.User.Avatar;
    _curNick = infoResponse.User.Nick;
    if (_infoView) _infoView->Setup(infoResponse);
    const std::string locale = LocalizationService::Instance().Locale();
    // The first translation whose key equals the current locale sets the label and the flag. With
    // no match, both stay as they were.
    for (const SubclassTranslation& translation : Translations()) {
        if (translation.Key != locale) continue;
        if (_locale) _locale->SetText(translation.Label);
        InterfaceIcons::Load(_flagButton.Get(), FLAGS_ICON_PREFIX + translation.Key);
        break;
    }
    if (_gamecenter) {
        const auto id = SocialService::Instance().GetUserInformation().GameCenterId;
        // A missing id and an empty one both count as not connected. The toggle is set without
        // notifying its listeners.
        _gamecenter->SetIsOnWithoutNotify(id && !id->empty());
    }
}

// The nick last accepted by the server or given to Setup; empty while Setup has not run yet.
std::string ProfilePresenter::StoredNick() const {
    return _infoResponse ? _infoResponse->User.Nick : std::string();
}

void ProfilePresenter::OnChangeNickBegin() {
    // The field is emptied at each opening, so confirming without typing counts as empty input and
    // keeps the stored nick.
    if (_editNickInputField) _editNickInputField->SetText(std::string());
    Show(_editNick, true);
}

void ProfilePresenter::OnChangeNickComplete() {
    const std::string input = _editNickInputField ? _editNickInputField->text() : std::string();
    // Nothing is sent for an empty or unchanged nick. With "Ann" stored, both "" and "Ann" end
    // here, and the card is set back to "Ann" in case it showed another nick.
    if (input.empty() || input == StoredNick()) {
        _curNick = StoredNick();
        if (_infoView) _infoView->SetNick(_curNick);
        return;
    }
    _curNick = input;
    // The card shows the new nick without waiting for the answer; ProfileRefused puts the stored
    // one back if the server says no.
    if (_infoView) _infoView->SetNick(_curNick);
    SaveProfile();
}

// One request carries both avatar and nick, so changing either also sends the current value of the
// other. _curAvatar and _curNick must therefore both be filled, which Setup does, before anything
// is saved.
void ProfilePresenter::SaveProfile() {
    rx::AddTo(ServerRequest::ProfileSetProfileInfo(_curAvatar, _curNick)
                  .Subscribe(engine::WhileAlive(
                                 this, [](ProfilePresenter& me, const BaseResponse&) { me.ProfileSaved(); }),
                             engine::WhileAlive(this,
                                                [](ProfilePresenter& me, std::exception_ptr error) {
                                                    // Rethrowing is how the error's type is found. A
                                                    // refusal with a message from the server is
                                                    // localized and undoes the nick; any other failure
                                                    // goes to the general failure display.
                                                    try {
                                                        std::rethrow_exception(error);
                                                    } catch (const ServerMessageException& refusal) {
                                                        me.ProfileRefused(
                                                            LocalizationService::Instance().GetDescriptions(
                                                                refusal.UserMessageForLocalize));
                                                    } catch (...) {
                                                        ServerRequestChain::ShowFailure(error);
                                                    }
                                                })),
              *this);
}

// Copies the accepted values to the places that hold the player's data: this window's copy, the
// profile cache, the town view and the player's own entry in the guild's member list. A cache that
// is not loaded is skipped.
void ProfilePresenter::ProfileSaved() {
    ProfileService& profiles = ProfileService::Instance();
    if (_infoResponse) {
        _infoResponse->User.Avatar = _curAvatar;
        _infoResponse->User.Nick = _curNick;
    }
    if (profiles.ProfileCache) {
        profiles.ProfileCache->User.Avatar = _curAvatar;
        profiles.ProfileCache->User.Nick = _curNick;
    }
    // SetupPlayer runs code outside this class that may destroy the window, so the guard is taken
    // before the call and checked before a member is read again.
    const engine::AliveGuard alive(this);
    if (_viewTown && _infoResponse)
        _viewTown->SetupPlayer(_infoResponse->User, _infoResponse->PvpRandomPosition);
    if (!alive || !profiles.GuildCache || !_infoResponse) return;
    // Members are matched by user id, not by name, since the name is the very thing that has
    // changed.
    for (SubclassGuildMembersList& member : profiles.GuildCache->GuildMembersList)
        if (member.Uid == _infoResponse->User.Uid) member.Name = _curNick;
}

void ProfilePresenter::ProfileRefused(const std::string& message) {
    if (MessageBoxYN* box = MessageBoxYN::Instance()) box->Setup(message, OK_KEY);
    // The stored copy still has the old nick here, because ProfileSaved, which overwrites it, runs
    // on success.
    _curNick = StoredNick();
    if (_infoView) _infoView->SetNick(_curNick);
}

// Both lists share one scroll, so exactly one of the two contents is switched on. The close button
// gets the back picture because, while this panel is active, a click on it returns to the profile.
void ProfilePresenter::ShowChoosePanel(bool avatars) {
    Show(_profile, false);
    if (_chooseContentAvatar) _chooseContentAvatar->gameObject()->SetActive(avatars);
    if (_chooseContentLang) _chooseContentLang->gameObject()->SetActive(!avatars);
    Show(_choose, true);
    if (_closeButton) _closeButton->SetSprite(_backSprite);
}

void ProfilePresenter::ShowProfilePanel() {
    Show(_profile, true);
    Show(_choose, false);
    if (_closeButton) _closeButton->SetSprite(_closeSprite);
}

void ProfilePresenter::EnsureChoice(engine::Transform& content) {
    // Inactive tiles are passed over even if their toggle is on, because they do not belong to the
    // list being shown.
    for (int i = 0; i < content.childCount(); ++i) {
        engine::Transform* tile = content.GetChild(i);
        engine::Toggle* toggle = ToggleOf(*tile);
        if (tile->gameObject()->activeSelf() && toggle && toggle->isOn()) return;
    }
    // Reached when no shown tile is on, for instance when the stored avatar is not among the
    // listed ones. An empty list is left without a choice.
    if (content.childCount() > 0) EngineHelper::ImmediatelyChangeIsOn(ToggleOf(*content.GetChild(0)), true);
}

int ProfilePresenter::ChosenIndex() const {
    engine::Transform* content = _chooseGroup == ChooseGroup::ChooseGroupAvatar ? _chooseContentAvatar.Get()
                                                                                : _chooseContentLang.Get();
    if (!content) return -1;
    for (int i = 0; i < content->childCount(); ++i) {
        engine::Transform* tile = content->GetChild(i);
        engine::Toggle* toggle = ToggleOf(*tile);
        // The sibling index is used by the callers as an index into the bound list, so the tiles
        // must stand in the same order as the avatar paths or translations. If the third tile is
        // on, the result is 2 and means the third entry.
        if (tile->gameObject()->activeSelf() && toggle && toggle->isOn()) return tile->GetSiblingIndex();
    }
    return -1;
}

void ProfilePresenter::OnChooseAvatarBegin() {
    // Set when the panel opens, because the confirm button is shared and OnChooseComplete tells
    // the two choices apart by this value.
    _chooseGroup = ChooseGroup::ChooseGroupAvatar;
    ShowChoosePanel(true);
    if (!_chooseContentAvatar) return;
    // The paths are kept in a member since the confirmed tile is turned back into an avatar by its
    // position in this very list.
    _avatarPaths = AssetBundlesManager::Instance().GetAssetsBundleNameFromFolder(AVATARS_FOLDER);
    const std::string current = _infoResponse ? _infoResponse->User.Avatar : std::string();
    const std::size_t prefix = std::strlen(ICONS_PATH);
    CollectionInstantiator<>::Update<AvatarItem>(
        *_chooseContentAvatar, _avatarPaths, [&](AvatarItem* tile, const std::string& path) {
            // Cuts the catalogue prefix off by its length, so the paths are expected to begin with
            // ICONS_PATH: "Assets/ResourcesNotEmbeded/UI/Icons/avatars/cat" becomes "avatars/cat".
            // A path no longer than the prefix is passed on whole.
            tile->SetIcon(path.size() > prefix ? path.substr(prefix) : path);
            // The profile holds just the last part of the path, as AvatarChoiceCompleted writes
            // it, so the comparison uses that part too.
            const bool chosen = LastSegment(path) == current;
            tile->SetIsChoose(chosen);
            EngineHelper::ImmediatelyChangeIsOn(tile->GetComponent<engine::Toggle>(), chosen);
        });
    EnsureChoice(*_chooseContentAvatar);
}

void ProfilePresenter::OnChangeLanguageBegin() {
    _chooseGroup = ChooseGroup::ChooseGroupLanguage;
    ShowChoosePanel(false);
    if (!_chooseContentLang) return;
    const std::string current = LocalizationService::Instance().Locale();
    // Copied: binding must not see the configuration change under it.
    const std::vector<SubclassTranslation> translations = Translations();
    CollectionInstantiator<>::Update<LangItem>(
        *_chooseContentLang, translations, [&](LangItem* tile, const SubclassTranslation& translation) {
            tile->SetIcon(FLAGS_ICON_PREFIX + translation.Key);
            tile->SetLanguage(translation.Label);
            // Locale keys are compared, not labels, so the mark does not depend on how a language
            // is spelled for the player.
            const bool chosen = translation.Key == current;
            tile->SetIsChoose(chosen);
            EngineHelper::ImmediatelyChangeIsOn(tile->GetComponent<engine::Toggle>(), chosen);
        });
    EnsureChoice(*_chooseContentLang);
}

void ProfilePresenter::OnChooseComplete() {
    // After the window animation's close delay; it runs even when the window has closed since.
    rx::AddTo(
        rx::Timer(VWindowAnimation::TIME_DELAY_CLOSE_ACTION, rx::TimeKind::Unscaled)
            .Subscribe(engine::WhileAlive(this,
                                          [](ProfilePresenter& me, std::int64_t) {
                                              // Completing a choice may destroy this object, above
                                              // all a language change, which broadcasts to the
                                              // texts and loads the scene again. The guard lets
                                              // the rest of the callback be skipped then.
                                              const engine::AliveGuard alive(&me);
                                              if (me._chooseGroup == ChooseGroup::ChooseGroupLanguage)
                                                  me.LanguageChoiceCompleted();
                                              else if (me._chooseGroup == ChooseGroup::ChooseGroupAvatar)
                                                  me.AvatarChoiceCompleted();
                                              if (!alive) return;
                                              // Cleared after the choice is handled. A second
                                              // confirm click within the delay then finds no
                                              // group, unless a panel was opened in between, and
                                              // merely shows the profile panel again.
                                              me._chooseGroup = ChooseGroup::ChooseGroupNone;
                                              me.ShowProfilePanel();
                                          })),
        *this);
}

void ProfilePresenter::AvatarChoiceCompleted() {
    const int index = ChosenIndex();
    // Index -1 means that no shown tile is on; then nothing is changed or sent.
    if (index < 0 || static_cast<std::size_t>(index) >= _avatarPaths.size()) return;
    _curAvatar = LastSegment(_avatarPaths[static_cast<std::size_t>(index)]);
    // Sent also when the same avatar was chosen.
    SaveProfile();
    if (_infoView) _infoView->SetAvatarIcon(_curAvatar);
}

// Switches the language in a fixed order: the window's own label and flag, the localization
// service, the server, the window's texts, and last the town scene.
void ProfilePresenter::LanguageChoiceCompleted() {
    const int index = ChosenIndex();
    // A copy, since the reference taken from it below has to stay valid while the localization
    // service and the request are called.
    const std::vector<SubclassTranslation> translations = Translations();
    if (index < 0 || static_cast<std::size_t>(index) >= translations.size()) return;
    const SubclassTranslation& translation = translations[static_cast<std::size_t>(index)];
    // Confirming the language the window started with ends here, without a request or a scene
    // load.
    if (translation.Key == _startLocale) return;
    if (_locale) _locale->SetText(translation.Label);
    InterfaceIcons::Load(_flagButton.Get(), FLAGS_ICON_PREFIX + translation.Key);
    // Comes before the broadcast below, so the new translation is in place when the texts are told
    // to change. The request that follows is not tied to this object, and its failure is ignored.
    LocalizationService::Instance().SetTranslation(translation);
    // The device already speaks the new language: the server's answer is not awaited.
    ServerRequest::ProfileSetLocale(translation.Key)
        .Subscribe([](const BaseResponse&) {}, [](std::exception_ptr) {});
    const engine::AliveGuard alive(this);
    for (VLocalizationText* text : GetComponentsInChildren<VLocalizationText>(false)) {
        text->BroadcastChangeLocalization();
        // A text's reaction may destroy this window; then the remaining texts and the scene load
        // are skipped.
        if (!alive) return;
    }
    // Must be set before the load starts, so that the town loaded next finds which window to
    // reopen.
    BuildingsService::Instance().ActionOpeningBuilding = BuildingsService::PROFILE_ID;
    SceneTransition::LoadBehindLoadingScreen(TOWN_SCENE);
}

void ProfilePresenter::OnCloseButtonHandler() {
    // One button has two roles: with the choice panel open it goes back without applying the
    // choice, otherwise it closes the window through its animation.
    if (_choose && _choose->activeSelf()) {
        ShowProfilePanel();
        return;
    }
    if (auto* animation = GetComponent<VWindowAnimation>()) animation->CloseHandle();
}

void ProfilePresenter::ShowSupport() {
    engine::Debug::Log(SUPPORT_LOG);
    EmailService::OpenEmailApp();
}

void ProfilePresenter::Visit(engine::Visitor& visitor) {
    // The names below cover the same parts that Configure fills, so a new part belongs in both
    // places. The player's data, the current edits and the open choice are not visited.
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_chooseScroll", _chooseScroll);
    visitor.Reference("_music", _music);
    visitor.Reference("_sound", _sound);
    visitor.Reference("_gamecenter", _gamecenter);
    visitor.Reference("_musicLabel", _musicLabel);
    visitor.Reference("_soundLabel", _soundLabel);
    visitor.Reference("_flagButton", _flagButton);
    visitor.Reference("_locale", _locale);
    visitor.Field("_closeSprite", _closeSprite);
    visitor.Field("_backSprite", _backSprite);
    visitor.Reference("_closeButton", _closeButton);
    visitor.Reference("_profile", _profile);
    visitor.Reference("_choose", _choose);
    visitor.Reference("_chooseContentAvatar", _chooseContentAvatar);
    visitor.Reference("_chooseContentLang", _chooseContentLang);
    visitor.Reference("_editNick", _editNick);
    visitor.Reference("_editNickInputField", _editNickInputField);
    visitor.Reference("_infoView", _infoView);
    visitor.Reference("_supportNotice", _supportNotice);
}
