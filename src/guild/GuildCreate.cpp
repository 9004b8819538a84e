/*
 * Runs one guild form in two modes: founding a new guild for a price, and editing the settings of
 * the current one. SetupCreateTab wires the form for the first and OpenSettingsGuild for the
 * second; both begin by clearing the same bag of subscriptions, because they share the tab and its
 * create button. When founding, a finished name edit goes to the server, and Create needs that
 * stored answer before it tests the price and lets SendCreate send the batch. When editing, the
 * same button leads to Save. The emblem chooser serves both modes and hands its choice back
 * through the stored emblem name, which ReadForm puts into the request.
 */
#include "guild/GuildCreate.h"

#include <cstring>
#include <memory>

#include "core/audio/InterfaceSound.h"
#include "core/bundles/AssetBundlesManager.h"
#include "core/profile/ProfileService.h"
#include "core/text/LocalizationService.h"
#include "creatures/BuyException.h"
#include "creatures/InventoryService.h"
#include "creatures/ShortfallWarning.h"
#include "engine/core/Debug.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "engine/math/Random.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "guild/ChatService.h"
#include "guild/GuildLangDropdown.h"
#include "guild/GuildLangOptions.h"
#include "guild/GuildPresenter.h"
#include "guild/GuildWidgetEvents.h"
#include "guild/VCreateTab.h"
#include "guild/VGuildTab.h"
#include "net/MainServerService.h"
#include "net/api/ChatGetChatsResponse.h"
#include "net/api/GuildsGetGuildInfoResponse.h"
#include "net/api/GuildsMemberJoinResponse.h"
#include "net/api/ProfileGetInfoResponse.h"
#include "net/api/ServerRequest.h"
#include "town/AvatarItem.h"
#include "ui/binding/CollectionInstantiator.h"
#include "ui/dialogs/ServerRequestChain.h"
#include "ui/dialogs/VWarning.h"
#include "ui/loading/VLoadingOverlay.h"
#include "ui/widgets/EngineHelper.h"

namespace {

// Keeps what follows the last slash, so "a/b/c.png" gives "c.png". A text without a slash comes
// back whole, which makes a second call on a bare name harmless.
std::string FileName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Without a warning dialog instance the message is dropped silently.
void Warn(const char* key) {
    if (VWarning* warning = VWarning::Instance()) warning->ShowWithLocalization(key);
}

// The order is a contract: index 0 is public and 1 is private. ReadForm and OpenSettingsGuild
// translate between these indices and the open flag, so a change here must be made there too.
std::vector<engine::Dropdown::OptionData> TypeOptions() {
    const LocalizationService& localization = LocalizationService::Instance();
    return {{localization.GetValue(VGuildTab::PUBLIC_LABEL), nullptr},
            {localization.GetValue(VGuildTab::PRIVATE_LABEL), nullptr}};
}

// A missing overlay counts as not visible, so the create button still works without one.
bool OverlayVisible() {
    VLoadingOverlay* overlay = VLoadingOverlay::Instance();
    return overlay && overlay->IsVisible();
}

// The toggle group three levels above the chooser's items.
engine::ToggleGroup* ChooserGroup(engine::Transform& content) {
    // The walk ends early when the hierarchy is shallower than three parents, and the result is
    // then null; OpenEmblemChooser works without a group.
    engine::Transform* at = &content;
    for (int i = 0; i < 3 && at; ++i) at = at->parent();
    return at ? at->GetComponent<engine::ToggleGroup>() : nullptr;
}

}  // namespace

// The methods below test these references before use, so a part left null disables just the steps
// that need it.
void GuildCreate::Configure(const Parts& parts) {
    _window = parts.Window;
    _tab = parts.Tab;
    _chooseEmblem = parts.ChooseEmblem;
    _chooseEmblemContent = parts.ChooseEmblemContent;
    _chooseEmblemComplete = parts.ChooseEmblemComplete;
}

void GuildCreate::OnDestroy() {
    ClearSubscribers();
    _disposebleCreateTabChooseEmblem.Clear();
}

// Also ends the chooser's confirm handler, since OpenEmblemChooser puts that handler into this bag
// as well as its own.
void GuildCreate::ClearSubscribers() {
    _disposebleCreateTab.Clear();
}

std::vector<std::string> GuildCreate::EmblemPaths() {
    return AssetBundlesManager::Instance().GetAssetsBundleNameFromFolder(EMBLEMS_FOLDER);
}

// Expects a bare file name, because the emblem folder is put in front of it here. The name is
// stored even when there is no image to show it, and the stored value is what ReadForm sends.
void GuildCreate::ShowEmblem(const std::string& fileName) {
    _selectedEmblemPath = fileName;
    if (engine::Image* emblem = _tab ? _tab->Emblem() : nullptr)
        AssetBundlesManager::Instance().LoadIconSprite(emblem,
                                                       std::string(VGuildTab::EMBLEM_PATH) + "/" + fileName);
}

void GuildCreate::SetupCreateTab() {
    _disposebleCreateTab.Clear();
    VCreateTab* tab = _tab.Get();
    if (!tab) return;
    // The handle goes into the bag, so wiring the form again releases it.
    if (engine::Dropdown* lang = tab->DropdownLang(); lang && _window)
        _disposebleCreateTab.Add(GuildLangDropdown::FillWhenReady(*_window, *lang));
    if (engine::Dropdown* type = tab->DropdownType()) {
        type->SetOptions(TypeOptions());
        type->SetValue(0);
    }
    // The random index below must stay under the list size: with 5 paths it may be 0 to 4, so the
    // upper bound passed to Range has to be exclusive.
    _emblemPaths = EmblemPaths();
    // An empty emblem folder leaves the form without an emblem.
    if (!_emblemPaths.empty())
        ShowEmblem(FileName(_emblemPaths[static_cast<std::size_t>(
            engine::Random::Range(0, static_cast<int>(_emblemPaths.size())))]));
    if (VCurrencyItem* price = tab->Currency()) price->Setup(PRICE_ID, PRICE_COUNT);
    // Creation stays off until CheckName gets a reply saying that the name is free.
    tab->SetIsAvaliableCreate(false);
    if (engine::InputField* description = tab->Description()) description->SetText(std::string());
    if (engine::InputField* name = tab->Name()) {
        name->SetText(std::string());
        // OpenSettingsGuild leaves this same field read-only, so founding has to unlock it.
        name->SetReadOnly(false);
        // The check runs when editing ends, not on each keystroke. The bag drops the handler when
        // the form is wired again, and AddTo ties it to this component's life.
        _disposebleCreateTab.Add(rx::AddTo(
            ListenWidget(*name, &engine::InputField::onEndEdit,
                         engine::WhileAlive(
                             this, [](GuildCreate& me, const std::string& text) { me.CheckName(text); })),
            *this));
    }
    _disposebleCreateTab.Add(rx::AddTo(tab->ChooseEmblemAsObservable().Subscribe(engine::WhileAlive(
                                           this, [](GuildCreate& me, rx::Unit) { me.OpenEmblemChooser(); })),
                                       *this));
    _disposebleCreateTab.Add(
        rx::AddTo(tab->CreateAsObservable().Subscribe(engine::WhileAlive(this,
                                                                         [](GuildCreate& me, rx::Unit) {
                                                                             // A click while the loading overlay is up is ignored
                                                                             // and starts no purchase.
                                                                             if (!OverlayVisible())
                                                                                 me.Create();
                                                                         })),
                  *this));
    tab->SetIsChangeState(false);
}

// Turns creation off first, so a previous name's approval can't carry over to the new text while
// the request is under way.
void GuildCreate::CheckName(const std::string& text) {
    if (_tab) _tab->SetIsAvaliableCreate(false);
    _disposebleCreateTab.Add(ServerRequestChain::Run<GuildCreateNameExistResponse>(
        [text] { return ServerRequest::GuildsGuildCreateNameExist(text); }, *this,
        engine::WhileAlive(this, [text](GuildCreate& me, const GuildCreateNameExistResponse& reply) {
            // A reply for a name no longer in the field speaks of nothing the player sees.
            engine::InputField* name = me._tab ? me._tab->Name() : nullptr;
            // If "Ann" was sent and the field now holds "Anna", the reply for "Ann" stops here and
            // the button stays off.
            if (!name || name->text() != text) return;
            // The name is stored with its reply so that Create can compare it with the field at
            // the moment of the click.
            me._lastCheckGuildName = NameCheck{text, reply};
            // Only a taken name keeps the button off. A name marked incorrect leaves it on, and
            // Create then explains the refusal with a warning.
            me._tab->SetIsAvaliableCreate(!reply.Exist);
        })));
}

// Goes through the name checks first and the price last, so a bad name is reported before any
// shortfall of currency.
void GuildCreate::Create() {
    VCreateTab* tab = _tab.Get();
    if (!tab) return;
    const std::string name = tab->Name() ? tab->Name()->text() : std::string();
    // Only a check of the name in the field counts.
    if (!_lastCheckGuildName || _lastCheckGuildName->Name != name) return Warn(NAME_NEED);
    if (_lastCheckGuildName->Reply.Exist) return Warn(NAME_EXISTS);
    if (_lastCheckGuildName->Reply.Incorrect) return Warn(NAME_INCORRECT);
    SubclassSpend price;
    price.Id = PRICE_ID;
    price.Count = PRICE_COUNT;
    // Success here only leads on to SendCreate, which takes the price off the inventory after the
    // server has replied.
    InventoryService::Instance().TryToBuy({price}).Subscribe(
        engine::WhileAlive(this, [](GuildCreate& me, rx::Unit) { me.SendCreate(); }),
        [](std::exception_ptr error) {
            // Rethrowing is the way to sort an exception_ptr by type: a shortfall gets its own
            // warning, anything else the general failure message.
            try {
                std::rethrow_exception(error);
            } catch (const BuyException& shortfall) {
                ShortfallWarning::Show(shortfall);
            } catch (...) {
                ServerRequestChain::ShowFailure(std::current_exception());
            }
        });
}

// Gives nothing when the tab or a valid language is missing, and both callers then send no
// request. Other missing widgets fall back to defaults: empty texts and an open guild.
std::optional<GuildCreate::Form> GuildCreate::ReadForm() const {
    VCreateTab* tab = _tab.Get();
    if (!tab) return std::nullopt;
    const std::optional<std::string> lang =
        GuildLangDropdown::KeyAt(tab->DropdownLang() ? tab->DropdownLang()->value() : -1);
    if (!lang) {
        engine::Debug::LogWarning(NO_LANGUAGE_WARNING);
        return std::nullopt;
    }
    Form form;
    form.Lang = *lang;
    form.Description = tab->Description() ? tab->Description()->text() : std::string();
    form.Name = tab->Name() ? tab->Name()->text() : std::string();
    // Index 0 is the public option of TypeOptions; any other index makes the guild closed.
    form.Open = !tab->DropdownType() || tab->DropdownType()->value() == 0;
    form.Icon = FileName(_selectedEmblemPath);
    return form;
}

void GuildCreate::SendCreate() {
    const std::optional<Form> form = ReadForm();
    if (!form) return;
    struct Replies {
        std::optional<ProfileGetInfoResponse> profile;
        std::optional<GuildsGetGuildInfoResponse> guild;
        std::optional<ChatGetChatsResponse> chats;
    };
    // The reply handlers can run after this method has returned, so they share ownership of the
    // results instead of pointing to a local.
    auto replies = std::make_shared<Replies>();
    // Applied only once the whole batch succeeded: a refusal changes nothing and costs nothing.
    ServerRequestChain::Run<MainServerService::BatchRecords>(
        [=] {
            MainServerService& server = MainServerService::Instance();
            // Requests made between BatchStart and BatchEnd form one batch. The create comes first
            // and the three reads after it, so that they can describe the state with the new
            // guild.
            server.BatchStart();
            ServerRequest::GuildsGuildCreate(form->Description, form->Icon, form->Lang, form->Name, form->Open)
                .Subscribe([](const GuildsMemberJoinResponse&) {}, [](std::exception_ptr) {});
            ServerRequest::ProfileGetInfo().Subscribe(
                [replies](const ProfileGetInfoResponse& profile) { replies->profile = profile; },
                [](std::exception_ptr) {});
            ServerRequest::GuildsGetGuildInfo().Subscribe(
                [replies](const GuildsGetGuildInfoResponse& guild) { replies->guild = guild; },
                [](std::exception_ptr) {});
            ServerRequest::ChatGetChats().Subscribe(
                [replies](const ChatGetChatsResponse& chats) { replies->chats = chats; },
                [](std::exception_ptr) {});
            return server.BatchEnd();
        },
        *this, engine::WhileAlive(this, [replies](GuildCreate& me, const MainServerService::BatchRecords&) {
            // The single requests swallow their own errors, so an absent reply shows up here. If
            // any of the three is missing, no cache, chat or inventory is touched.
            if (!replies->profile || !replies->guild || !replies->chats) return;
            ProfileService& profile = ProfileService::Instance();
            // Both caches are replaced before the chat hook and the window setup below run, so
            // whatever these reach already finds the new guild.
            profile.ProfileCache = *replies->profile;
            profile.GuildCache = *replies->guild;
            ChatService& chat = ChatService::Instance();
            chat.AddChats(replies->chats->Chats);
            chat.SetMaxMessageSize(replies->chats->MaxMessageSize);
            if (const auto& show = GuildPresenter::GetTownHooks().ShowChat) show();
            InterfaceSound::Play(PAY_MONEY_SOUND);
            // Uses the same id and count that Create tested, so the amount checked and the amount
            // taken can't differ.
            InventoryService::Instance().SubSpendItem(PRICE_ID, PRICE_COUNT);
            if (me._window) me._window->SetupWithFreshBosses();
        }));
}

void GuildCreate::OpenSettingsGuild() {
    _disposebleCreateTab.Clear();
    VCreateTab* tab = _tab.Get();
    const std::optional<GuildsGetGuildInfoResponse>& cached = ProfileService::Instance().GuildCache;
    if (!tab || !cached) return;
    // A copy, because the cache is shared and SendCreate, for one, replaces it; the form is filled
    // from one unchanging set of values.
    const GuildsGetGuildInfoResponse guild = *cached;
    if (engine::Dropdown* lang = tab->DropdownLang(); lang && _window && _window->LangDropdownOption()) {
        const GuildLangOptions::Options& options = *_window->LangDropdownOption();
        lang->SetOptions(options);
        // A language no option has leaves the choice to the player.
        const int index = GuildLangOptions::IndexOf(options, guild.GuildLang);
        if (index >= 0) lang->SetValue(index);
    }
    if (engine::Dropdown* type = tab->DropdownType()) {
        type->SetOptions(TypeOptions());
        // The reverse of ReadForm: an open guild selects 0, a closed one 1.
        type->SetValue(guild.GuildIsOpen ? 0 : 1);
    }
    if (engine::InputField* name = tab->Name()) {
        name->SetReadOnly(true);
        // Filled without notifying, so that showing the current name doesn't count as input from
        // the player.
        name->SetTextWithoutNotify(guild.GuildName);
    }
    if (engine::InputField* description = tab->Description())
        description->SetTextWithoutNotify(guild.GuildDescription);
    tab->SetIsChangeState(true);
    _emblemPaths = EmblemPaths();
    ShowEmblem(guild.GuildIcon);
    _disposebleCreateTab.Add(rx::AddTo(tab->ChooseEmblemAsObservable().Subscribe(engine::WhileAlive(
                                           this, [](GuildCreate& me, rx::Unit) { me.OpenEmblemChooser(); })),
                                       *this));
    // The button that founds a guild in the other mode saves here. Clearing the bag at the top has
    // removed the founding handler, so one click can't do both.
    _disposebleCreateTab.Add(rx::AddTo(tab->CreateAsObservable().Subscribe(engine::WhileAlive(
                                           this, [](GuildCreate& me, rx::Unit) { me.Save(); })),
                                       *this));
    // Opened last, when the fields and handlers are in place.
    if (_window) _window->OpenModalTab(tab->gameObject());
}

// Shares ReadForm with founding but needs neither a name check nor a price. The window's close
// handler runs only after the batch succeeds and if a modal tab is still open, so a failure leaves
// the form and its edits in place.
void GuildCreate::Save() {
    // The name is read-only while editing and never sent.
    const std::optional<Form> form = ReadForm();
    if (!form) return;
    ServerRequestChain::Run<MainServerService::BatchRecords>(
        [=] {
            MainServerService& server = MainServerService::Instance();
            server.BatchStart();
            ServerRequest::GuildsGuildChangeInfo(form->Description, form->Icon, form->Lang, form->Open)
                .Subscribe([](const BaseResponse&) {}, [](std::exception_ptr) {});
            return server.BatchEnd();
        },
        *this, engine::WhileAlive(this, [](GuildCreate& me, const MainServerService::BatchRecords&) {
            // The guild card shows the change with the next guild update or read.
            if (me._window && me._window->ActiveModalTab()) me._window->OnCloseButtonHandler();
        }));
}

void GuildCreate::OpenEmblemChooser() {
    engine::Transform* content = _chooseEmblemContent.Get();
    if (!content) return;
    _emblemPaths = EmblemPaths();
    // Only the length of the prefix is used, not its text: with a prefix of 6 characters,
    // "icons/a/b" becomes "a/b". A path no longer than the prefix is passed whole.
    const std::size_t prefix = std::strlen(ICONS_PATH);
    engine::ToggleGroup* group = ChooserGroup(*content);
    const std::string current = _selectedEmblemPath;
    // Items follow the order of the path list, and ConfirmEmblem relies on it to turn a child's
    // index back into a path.
    CollectionInstantiator<>::Update<AvatarItem>(
        *content, _emblemPaths, [&](AvatarItem* item, const std::string& path) {
            item->SetIcon(path.size() > prefix ? path.substr(prefix) : path);
            const bool chosen = FileName(path) == current;
            item->SetIsChoose(chosen);
            auto* toggle = item->GetComponent<engine::Toggle>();
            // Registered before its state is set, so the group already knows the toggle when it is
            // switched on.
            if (toggle && group) group->RegisterToggle(*toggle);
            EngineHelper::ImmediatelyChangeIsOn(toggle, chosen);
        });
    // When the current emblem matches no path, the first item is chosen, so that confirming has
    // something to take.
    if (group && !group->AnyTogglesOn() && !_emblemPaths.empty())
        EngineHelper::ImmediatelyChangeIsOn(content->GetChild(0)->GetComponent<engine::Toggle>(), true);
    // One confirm handler, however often the chooser opens.
    _disposebleCreateTabChooseEmblem.Clear();
    if (engine::Button* confirm = _chooseEmblemComplete.Get()) {
        rx::Disposable handler = rx::AddTo(confirm->OnClickAsObservable().Subscribe(engine::WhileAlive(
                                               this, [](GuildCreate& me, rx::Unit) { me.ConfirmEmblem(); })),
                                           *this);
        // Kept in two bags: its own, so that reopening the chooser replaces it, and the form's, so
        // that switching between founding and editing drops it.
        _disposebleCreateTabChooseEmblem.Add(handler);
        _disposebleCreateTab.Add(handler);
    }
    if (_chooseEmblem) _chooseEmblem->SetActive(true);
}

// Takes the first active item whose toggle is on. With none on, the chooser still closes and the
// earlier emblem stays.
void GuildCreate::ConfirmEmblem() {
    engine::Transform* content = _chooseEmblemContent.Get();
    if (!content) return;
    for (int i = 0; i < content->childCount(); ++i) {
        engine::Transform* item = content->GetChild(i);
        auto* toggle = item->GetComponent<engine::Toggle>();
        // Inactive children are skipped because a hidden item may still have its toggle on.
        if (!item->gameObject()->activeSelf() || !toggle || !toggle->isOn()) continue;
        // Child 2 stands for path 2; the bound guards against more children than paths.
        if (static_cast<std::size_t>(i) < _emblemPaths.size())
            ShowEmblem(FileName(_emblemPaths[static_cast<std::size_t>(i)]));
        break;
    }
    if (_chooseEmblem) _chooseEmblem->SetActive(false);
}

// Hands over the same five references that Configure stores, after those of the base class. A
// reference added there belongs here too.
void GuildCreate::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_window", _window);
    visitor.Reference("_tab", _tab);
    visitor.Reference("_chooseEmblem", _chooseEmblem);
    visitor.Reference("_chooseEmblemContent", _chooseEmblemContent);
    visitor.Reference("_chooseEmblemComplete", _chooseEmblemComplete);
}
