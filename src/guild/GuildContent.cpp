/*
 * Builds the guild window in code: its title, tab buttons and tab bodies, the separate member card
 * window, and the controllers that run them. The Make functions create named objects and pass them
 * to a view's Configure, or store them in the Parts struct of a controller. GuildPresenter reaches
 * the other controllers through callbacks in its Parts; these hold Refs, so a call to a destroyed
 * controller does nothing. The order in Build matters: the presenter is created before the
 * controllers that take a pointer to it, but configured after them, when its Parts are full.
 */
#include "guild/GuildContent.h"

#include <string>

#include "creatures/TeamManagerContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/WhileAlive.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "guild/GuildBossContent.h"
#include "guild/GuildBossesPresenter.h"
#include "guild/GuildCreate.h"
#include "guild/GuildJoin.h"
#include "guild/GuildPresenter.h"
#include "guild/GuildUpgradePresenter.h"
#include "guild/VBossTab.h"
#include "guild/VCreateTab.h"
#include "guild/VGuildElement.h"
#include "guild/VGuildLeaderboardTab.h"
#include "guild/VGuildRequestsTab.h"
#include "guild/VGuildTab.h"
#include "guild/VGuildUpgradeTab.h"
#include "guild/VJoinTab.h"
#include "guild/VMemberElement.h"
#include "guild/VRequestElement.h"
#include "town/AvatarItem.h"
#include "ui/currency/VCurrencyItem.h"
#include "ui/text/VLocalizationText.h"
#include "ui/widgets/ProfileCardContent.h"
#include "ui/widgets/UIWithNotice.h"
#include "ui/widgets/VColorButton.h"
#include "ui/windows/SceneUi.h"
#include "ui/windows/VWindowAnimation.h"

namespace {

using engine::GameObject;
using engine::Transform;

engine::Text* Label(const char* name, Transform* parent) {
    return SceneUi::UiWith<engine::Text>(name, parent);
}

// The shared group makes the tabs exclude one another: switching one on switches the others off.
engine::Toggle* Tab(const char* name, Transform* tabs, engine::ToggleGroup* group) {
    GameObject* object = SceneUi::Ui(name, tabs);
    object->AddComponent<engine::Image>();
    auto* toggle = object->AddComponent<engine::Toggle>();
    toggle->SetGroup(group);
    return toggle;
}

// The template row of the members: number, nick, rank, scores; the row itself is its button.
void MakeMemberRow(Transform* members) {
    engine::Button* row = SceneUi::MakeButton("Member", members);
    Transform* at = row->transform();
    VMemberElement::Parts parts;
    parts.Index = Label("Index", at);
    parts.Name = Label("Name", at);
    parts.Status = Label("Status", at);
    parts.ScoresPve = Label("Scores Pve", at);
    parts.ScoresPvp = Label("Scores Pvp", at);
    parts.Scores = Label("Scores", at);
    parts.Info = row;
    // The view sits on the button's own object, so a copy of this one object brings the view, the
    // button and the texts with it.
    row->gameObject()->AddComponent<VMemberElement>()->Configure(parts);
}

// The requests tab: the count and the rows, one template row with accept and reject.
void MakeRequestsTab(GameObject* tab) {
    engine::Text* info = Label("Info Label", tab->transform());
    // The rows lie two levels below the tab, under the scroll. The inner object is the one given
    // to the view, as it holds nothing but rows.
    Transform* scroll = SceneUi::Ui("Requests Scroll", tab->transform())->transform();
    Transform* list = SceneUi::Ui("Requests", scroll)->transform();
    engine::Button* row = SceneUi::MakeButton("Request", list);
    VRequestElement::Parts parts;
    parts.Name = Label("Name", row->transform());
    parts.Scores = Label("Scores", row->transform());
    parts.Accept = SceneUi::ColorButton("Accept Button", row->transform());
    parts.Reject = SceneUi::MakeButton("Reject Button", row->transform());
    // The whole row is a button as well, apart from the Accept and Reject buttons inside it.
    parts.Info = row;
    row->gameObject()->AddComponent<VRequestElement>()->Configure(parts);
    tab->AddComponent<VGuildRequestsTab>()->Configure(list, info);
}

// The member card popup, a window of its own beside the guild window: the player card and
// the leaders' controls.
void MakeMemberCard(Transform* parent, GuildPresenter::Parts& parts) {
    // Made under the guild window's parent, not inside the window, so hiding the guild window's
    // content does not hide the card. The controls go into the caller's parts, so this has to run
    // before those parts are given to the presenter.
    const SceneUi::Window made = SceneUi::ReusedWindow(GuildContent::MEMBER_CARD_NAME, parent);
    parts.InfoMemberView = ProfileCardContent::Build(made.Content);
    parts.KickButton = SceneUi::MakeButton("Kick Button", made.Content);
    parts.GmButton = SceneUi::MakeButton("Master Button", made.Content);
    GameObject* officer = SceneUi::Ui("Officer Toggle", made.Content);
    officer->AddComponent<engine::Image>();
    parts.OfficerToggle = officer->AddComponent<engine::Toggle>();
    engine::Button* close = SceneUi::MakeButton("Close Button", made.Content);
    // The listener holds a Ref, since a plain pointer would dangle if the card were destroyed
    // before the listener.
    const engine::Ref<GameObject> root(made.Root);
    close->onClick().AddListener([root] {
        // Closing goes through the window's animation. If the card is gone or carries no
        // animation, the tap does nothing.
        if (auto* animation = root ? root->GetComponent<VWindowAnimation>() : nullptr)
            animation->CloseHandle();
    });
}

// Builds the tab with the guild's own data: the labels and level bar, the member list with its
// template row, the request panel and the buttons for settings, upgrade and leaving. The
// children's names and nesting are part of the scene's layout, so a renamed child is lost to code
// that looks it up by name.
VGuildTab* MakeGuildTab(Transform* window) {
    GameObject* object = SceneUi::Ui("Guild Tab", window);
    auto* tab = object->AddComponent<VGuildTab>();
    Transform* info = object->transform();
    VGuildTab::Parts parts;
    parts.Name = Label("Name", info);
    parts.Description = Label("Description", info);
    parts.Members = Label("Members Count", info);
    parts.OpenState = Label("Open State", info);
    parts.Totalscores = Label("Total Scores", info);
    parts.Icon = SceneUi::UiWith<engine::Image>("Emblem", info);
    parts.Level = Label("Level", info);
    parts.LevelProgressText = Label("Level Progress Text", info);
    parts.LevelProgress = SceneUi::UiWith<engine::Slider>("Level Progress", info);
    // The list is nested as block, scroll, members. The view gets the innermost object, whose
    // single child is the template row.
    Transform* block = SceneUi::Ui("Members Block", info)->transform();
    Transform* scroll = SceneUi::Ui("Members Scroll", block)->transform();
    parts.MembersList = SceneUi::Ui("Members", scroll)->transform();
    MakeMemberRow(parts.MembersList);
    parts.RequestPanel = SceneUi::Ui("Request Panel", info);
    parts.ButtonSettings = SceneUi::MakeButton("Settings Button", info);
    engine::Button* upgrade = SceneUi::MakeButton("Upgrade Button", info);
    parts.ButtonUpgrade = upgrade;
    // The badge is a child of the upgrade button, so it moves and hides together with it.
    parts.NewLevelNotice = SceneUi::MakeNoticeBadge(SceneUi::Ui("Notice", upgrade->transform()));
    engine::Button* leave = SceneUi::MakeButton("Leave Button", info);
    // One button serves two cases by changing its picture. The order of the two sprites carries
    // the meaning, so a new look belongs after them, not between.
    auto* looks = leave->gameObject()->AddComponent<VColorButton>();
    // Leaving and, for a requester, withdrawing the request.
    looks->Configure(leave, leave->GetComponent<engine::Image>(), nullptr,
                     {engine::Sprite::Create("guild_leave", engine::Vector2(200.0f, 60.0f)),
                      engine::Sprite::Create("guild_leave_request", engine::Vector2(200.0f, 60.0f))});
    parts.ButtonLeave = looks;
    tab->Configure(parts);
    return tab;
}

// Makes a row of the ranking. With withParts false it is a bare object with the row component and
// no children, and Configure is not called on it.
ListItemGuildRating* MakeRatingRow(const char* name, Transform* parent, bool withParts) {
    GameObject* object = SceneUi::Ui(name, parent);
    auto* row = object->AddComponent<ListItemGuildRating>();
    if (!withParts) return row;
    Transform* at = object->transform();
    ListItemGuildRating::Parts parts;
    parts.Position = Label("Position", at);
    parts.Name = Label("Name", at);
    parts.Icon = SceneUi::UiWith<engine::Image>("Emblem", at);
    parts.Level = Label("Level", at);
    parts.Members = Label("Members", at);
    parts.Scores = Label("Scores", at);
    parts.Highlight = SceneUi::Ui("Highlight", at);
    row->Configure(parts);
    return row;
}

VGuildLeaderboardTab* MakeLeaderboardTab(Transform* window) {
    GameObject* object = SceneUi::Ui("Leaderboard Tab", window);
    auto* tab = object->AddComponent<VGuildLeaderboardTab>();
    GameObject* grid = SceneUi::Ui("Rank Grid", object->transform());
    Transform* rows = SceneUi::Ui("Rows", grid->transform())->transform();
    // The template comes first and the separator second, so the template is child 0 of "Rows".
    // Both lie in the same parent, which lets the separator be placed between rows.
    MakeRatingRow("Row", rows, true);
    // The separator takes no row's data: it stands between the top and the rows after it.
    ListItemGuildRating* separator = MakeRatingRow("Separator", rows, false);
    // The view gets the separator apart from the rows, so that it can tell the two kinds of child
    // from each other.
    tab->Configure(grid, rows, separator->transform());
    return tab;
}

engine::InputField* Input(const char* name, Transform* parent) {
    GameObject* object = SceneUi::Ui(name, parent);
    auto* input = object->AddComponent<engine::InputField>();
    // Player text (a guild's name and description, as an officer typed them) is shown as typed.
    auto* shown = SceneUi::UiWith<engine::Text>("Text", object->transform());
    // With rich text off, a guild named "<b>Foxes</b>" appears with its tags and not in bold, so a
    // typed name cannot change how the field looks.
    shown->SetRichText(false);
    input->SetTextComponent(shown);
    return input;
}

// Makes a dropdown whose closed state shows a text and a picture. The options are not set here;
// they are left to the tab that uses it.
engine::Dropdown* Choice(const char* name, Transform* parent) {
    GameObject* object = SceneUi::Ui(name, parent);
    object->AddComponent<engine::Image>();
    auto* dropdown = object->AddComponent<engine::Dropdown>();
    dropdown->SetCaptionText(SceneUi::UiWith<engine::Text>("Label", object->transform()));
    // The picture is named "Flag" in the guild type choice too, though that one does not pick a
    // language.
    dropdown->SetCaptionImage(SceneUi::UiWith<engine::Image>("Flag", object->transform()));
    return dropdown;
}

// The template row of the guild search: the guild's texts, language and emblem, and a join button.
// Unlike the member and request rows, the row itself is no button, so a tap has to hit "Join
// Button".
void MakeGuildRow(Transform* list) {
    GameObject* object = SceneUi::Ui("Guild", list);
    auto* row = object->AddComponent<VGuildElement>();
    Transform* at = object->transform();
    VGuildElement::Parts parts;
    parts.Name = Label("Name", at);
    parts.Level = Label("Level", at);
    parts.RankPve = Label("Rank Pve", at);
    parts.RankPvp = Label("Rank Pvp", at);
    parts.Limit = Label("Limit", at);
    parts.LangIcon = SceneUi::UiWith<engine::Image>("Language", at);
    parts.Emblem = SceneUi::UiWith<engine::Image>("Emblem", at);
    engine::Button* join = SceneUi::MakeButton("Join Button", at);
    // The same arrangement as the leave button of the guild tab: one button, two pictures, with
    // the order of the sprites deciding which is which.
    auto* looks = join->gameObject()->AddComponent<VColorButton>();
    // Joining at once, and asking to join.
    looks->Configure(join, join->GetComponent<engine::Image>(), nullptr,
                     {engine::Sprite::Create("guild_join", engine::Vector2(200.0f, 60.0f)),
                      engine::Sprite::Create("guild_join_request", engine::Vector2(200.0f, 60.0f))});
    parts.ButtonJoin = looks;
    row->Configure(parts);
}

VJoinTab* MakeJoinTab(Transform* window) {
    GameObject* object = SceneUi::Ui("Join Tab", window);
    auto* tab = object->AddComponent<VJoinTab>();
    engine::Dropdown* lang = Choice("Language", object->transform());
    engine::InputField* filter = Input("Name Filter", object->transform());
    Transform* scroll = SceneUi::Ui("Guilds Scroll", object->transform())->transform();
    Transform* list = SceneUi::Ui("Guilds", scroll)->transform();
    // The template is the list's single child at this point; the guilds found are filled in later.
    MakeGuildRow(list);
    tab->Configure(lang, filter, list);
    return tab;
}

// Builds the form with a guild's emblem, language, type, name and description. GuildCreate works
// on it both to set up the create tab and to open the settings of an existing guild.
VCreateTab* MakeCreateTab(Transform* window) {
    GameObject* object = SceneUi::Ui("Create Tab", window);
    auto* tab = object->AddComponent<VCreateTab>();
    Transform* at = object->transform();
    VCreateTab::Parts parts;
    parts.Emblem = SceneUi::UiWith<engine::Image>("Emblem", at);
    parts.DropdownLang = Choice("Language", at);
    parts.DropdownType = Choice("Type", at);
    parts.ButtonChooemEmblem = SceneUi::MakeButton("Emblem Button", at);
    parts.Name = Input("Name", at);
    parts.Description = Input("Description", at);
    parts.ButtonCreate = SceneUi::MakeButton("Create Button", at);
    // Two labels share the one button and are handed over as objects, so that either can be shown
    // while the other is hidden.
    parts.HintLabel = SceneUi::MakeLabel(parts.ButtonCreate->transform(), "Hint Label")->gameObject();
    parts.ButtonLabel = SceneUi::MakeLabel(parts.ButtonCreate->transform(), "Save Label")->gameObject();
    // The price stands beside the button, directly under the tab, so hiding the button does not
    // hide it.
    GameObject* price = SceneUi::Ui("Price", at);
    parts.Currency = price->AddComponent<VCurrencyItem>();
    parts.Currency->Configure(Label("Count", price->transform()),
                              SceneUi::UiWith<engine::Image>("Icon", price->transform()));
    tab->Configure(parts);
    return tab;
}

// The emblem chooser: its toggle group three levels above the emblems.
void MakeEmblemChooser(Transform* window, GuildCreate::Parts& parts) {
    GameObject* panel = SceneUi::Ui("Choose Emblem", window);
    auto* group = panel->AddComponent<engine::ToggleGroup>();
    // Scroll, Viewport and Emblems are the three levels between the group and the tiles' parent.
    // Adding or removing a level here would break that distance.
    Transform* scroll = SceneUi::Ui("Scroll", panel->transform())->transform();
    Transform* viewport = SceneUi::Ui("Viewport", scroll)->transform();
    Transform* emblems = SceneUi::Ui("Emblems", viewport)->transform();
    GameObject* item = SceneUi::Ui("Emblem", emblems);
    auto* tile = item->AddComponent<AvatarItem>();
    // The border is the tile's own image and the icon a child, and since children are drawn after
    // their parent the icon lies on top of the border.
    tile->SetBorderImage(item->AddComponent<engine::Image>());
    tile->SetIconImage(SceneUi::UiWith<engine::Image>("Icon", item->transform()));
    // The mark is an object with its picture in a child, so switching this one object shows or
    // hides the whole mark.
    GameObject* mark = SceneUi::Ui("Choose", item->transform());
    SceneUi::UiWith<engine::Image>("Image", mark->transform());
    tile->SetChooseMark(mark);
    // The group allows one chosen emblem at a time. It is set on the template tile, which the
    // other tiles are to be made from.
    item->AddComponent<engine::Toggle>()->SetGroup(group);
    parts.ChooseEmblem = panel;
    parts.ChooseEmblemContent = emblems;
    parts.ChooseEmblemComplete = SceneUi::MakeButton("Confirm Button", panel->transform());
    // Hidden once it is complete. GuildCreate gets the panel among its parts and can open it from
    // there.
    panel->SetActive(false);
}

// The bosses tab's controller with the team selection it copies, and the upgrade tab's.
void AddBossAndUpgradeTabs(const SceneUi::Window& made, CTeamManager* teamManagerTemplate,
                           GuildPresenter* window, VBossTab* bossTab, VGuildUpgradeTab* upgradeTab,
                           GuildPresenter::Parts& parts) {
    // Both controllers go on the window's root, not on their tabs: the upgrade tab starts
    // inactive, and its controller has to be reachable before the tab is shown.
    auto* bosses = made.Root->AddComponent<GuildBossesPresenter>();
    // A caller that already has a team selection passes it in; with null, one is built under the
    // window's templates. In both cases the bosses controller receives a template that is not null
    // as long as the build gives one.
    bosses->Configure(window, bossTab,
                      teamManagerTemplate ? teamManagerTemplate : TeamManagerContent::Build(made.Templates));
    auto* upgrade = made.Root->AddComponent<GuildUpgradePresenter>();
    upgrade->Configure(window, upgradeTab);
    // The callbacks are kept by the presenter and may be called after a controller is destroyed,
    // so they capture Refs and test them first.
    const engine::Ref<GuildBossesPresenter> bossesRef(bosses);
    const engine::Ref<GuildUpgradePresenter> upgradeRef(upgrade);
    parts.SetupBossTab = [bossesRef] {
        if (bossesRef) bossesRef->SetupBossTab();
    };
    parts.OpenGuildUpgrade = [upgradeRef] {
        if (upgradeRef) upgradeRef->OpenGuildUpgrade();
    };
    // Unlike the two callbacks above, this one returns a subscription. When the controller is gone
    // it returns the empty handle, so the caller can store the result without a special case.
    parts.SubscribeDonation = [upgradeRef] {
        return upgradeRef ? upgradeRef->SubscribeDonation() : rx::Disposable::Empty();
    };
}

}  // namespace

// Puts the window together and returns its presenter, ready for use. A null teamManagerTemplate is
// allowed, as AddBossAndUpgradeTabs then builds one.
GuildPresenter* GuildContent::Build(Transform* parent, CTeamManager* teamManagerTemplate) {
    const SceneUi::Window made = SceneUi::ReusedWindow(WINDOW_NAME, parent, true);
    Transform* window = made.Content;

    GuildPresenter::Parts parts;
    GameObject* title = SceneUi::Ui("Title", window);
    // The text goes on first, so that it is already there when the localizing component is added
    // to the same object.
    title->AddComponent<engine::Text>();
    parts.Title = title->AddComponent<VLocalizationText>();
    engine::Button* close = SceneUi::MakeButton("Close Button", window);
    // The presenter gets the button's image along with a back sprite, so that it can change the
    // picture when the button is to lead back instead of closing.
    parts.CloseButton = close->GetComponent<engine::Image>();
    parts.BackSprite = engine::Sprite::Create("guild_back", engine::Vector2(80.0f, 80.0f));

    GameObject* tabs = SceneUi::Ui("Tabs", window);
    parts.TabsContainer = tabs;
    // One group joins the six tab buttons made below, so a single tab is selected at a time.
    auto* group = tabs->AddComponent<engine::ToggleGroup>();
    parts.JoinTabButton = Tab("Join", tabs->transform(), group);
    parts.CreateTabButton = Tab("Create", tabs->transform(), group);
    parts.GuildTabButton = Tab("Guild", tabs->transform(), group);
    // The badge hangs under the tab's button, so it disappears with the button when that tab is
    // not offered.
    parts.GuildTabNotice = SceneUi::MakeNoticeBadge(SceneUi::Ui("Notice", parts.GuildTabButton->transform()));
    parts.BossTabButton = Tab("Bosses", tabs->transform(), group);
    parts.LeaderboardTabButton = Tab("Leaderboard", tabs->transform(), group);
    parts.RequestsTabButton = Tab("Requests", tabs->transform(), group);
    parts.RequestsTabNotice =
        SceneUi::MakeNoticeBadge(SceneUi::Ui("Notice", parts.RequestsTabButton->transform()));

    // The view pointer is kept beside the object stored in parts: the presenter switches the
    // object, while GuildJoin works with the view.
    VJoinTab* joinTab = MakeJoinTab(window);
    parts.JoinTab = joinTab->gameObject();
    VCreateTab* createTab = MakeCreateTab(window);
    parts.CreateTab = createTab->gameObject();
    parts.GuildTab = MakeGuildTab(window);
    VBossTab* bossTab = GuildBossContent::BuildBossTab(window);
    parts.BossTab = bossTab->gameObject();
    // Made here and filled by MakeRequestsTab, which adds the view itself; the presenter gets the
    // object.
    parts.RequestsTab = SceneUi::Ui("Requests Tab", window);
    MakeRequestsTab(parts.RequestsTab);
    // This tab has no button in the row of tabs. It starts hidden and is opened through the
    // OpenGuildUpgrade callback.
    VGuildUpgradeTab* upgradeTab = GuildBossContent::BuildUpgradeTab(window);
    parts.UpgradeTab = upgradeTab->gameObject();
    parts.LeaderboardTab = MakeLeaderboardTab(window);

    MakeMemberCard(parent, parts);
    // Created here because GuildJoin and GuildCreate need its address, but still without its parts
    // until Configure is called at the end.
    auto* presenter = made.Root->AddComponent<GuildPresenter>();
    auto* join = made.Root->AddComponent<GuildJoin>();
    join->Configure(presenter, joinTab);
    auto* create = made.Root->AddComponent<GuildCreate>();
    GuildCreate::Parts createParts;
    createParts.Window = presenter;
    createParts.Tab = createTab;
    // Adds the chooser panel, its emblem list and its confirm button to createParts, so it has to
    // come before create->Configure.
    MakeEmblemChooser(window, createParts);
    create->Configure(createParts);
    // Refs for the callbacks below, which the presenter keeps and which may be called after these
    // controllers are gone.
    const engine::Ref<GuildJoin> joinRef(join);
    const engine::Ref<GuildCreate> createRef(create);
    parts.SetupJoinTab = [joinRef] {
        if (joinRef) joinRef->SetupJoinTab();
    };
    // The join and create tabs come with a clearing callback beside the set-up one, so the
    // presenter can end their subscriptions when it leaves the tab.
    parts.ClearJoinTab = [joinRef] {
        if (joinRef) joinRef->ClearSubscribers();
    };
    parts.SetupCreateTab = [createRef] {
        if (createRef) createRef->SetupCreateTab();
    };
    parts.ClearCreateTab = [createRef] {
        if (createRef) createRef->ClearSubscribers();
    };
    // Settings are opened by the same controller as the create tab, since both use the one form.
    parts.OpenSettingsGuild = [createRef] {
        if (createRef) createRef->OpenSettingsGuild();
    };
    // Adds the last three callbacks to parts. A callback set after the Configure call below might
    // not reach the presenter.
    AddBossAndUpgradeTabs(made, teamManagerTemplate, presenter, bossTab, upgradeTab, parts);
    presenter->Configure(parts);
    // One button serves for closing and for going back, and the presenter decides which in its
    // handler. WhileAlive drops the tap if the presenter has been destroyed.
    close->onClick().AddListener(
        engine::WhileAlive(presenter, [](GuildPresenter& me) { me.OnCloseButtonHandler(); }));
    return presenter;
}
