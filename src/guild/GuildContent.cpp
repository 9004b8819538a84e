#include "guild/GuildContent.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/WhileAlive.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "guild/GuildPresenter.h"
#include "guild/VGuildLeaderboardTab.h"
#include "guild/VGuildRequestsTab.h"
#include "guild/VGuildTab.h"
#include "guild/VMemberElement.h"
#include "guild/VRequestElement.h"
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
    row->gameObject()->AddComponent<VMemberElement>()->Configure(parts);
}

// The requests tab: the count and the rows, one template row with accept and reject.
void MakeRequestsTab(GameObject* tab) {
    engine::Text* info = Label("Info Label", tab->transform());
    Transform* scroll = SceneUi::Ui("Requests Scroll", tab->transform())->transform();
    Transform* list = SceneUi::Ui("Requests", scroll)->transform();
    engine::Button* row = SceneUi::MakeButton("Request", list);
    VRequestElement::Parts parts;
    parts.Name = Label("Name", row->transform());
    parts.Scores = Label("Scores", row->transform());
    parts.Accept = SceneUi::ColorButton("Accept Button", row->transform());
    parts.Reject = SceneUi::MakeButton("Reject Button", row->transform());
    parts.Info = row;
    row->gameObject()->AddComponent<VRequestElement>()->Configure(parts);
    tab->AddComponent<VGuildRequestsTab>()->Configure(list, info);
}

// The member card popup, a window of its own beside the guild window: the player card and
// the leaders' controls.
void MakeMemberCard(Transform* parent, GuildPresenter::Parts& parts) {
    const SceneUi::Window made = SceneUi::ReusedWindow(GuildContent::MEMBER_CARD_NAME, parent);
    parts.InfoMemberView = ProfileCardContent::Build(made.Content);
    parts.KickButton = SceneUi::MakeButton("Kick Button", made.Content);
    parts.GmButton = SceneUi::MakeButton("Master Button", made.Content);
    GameObject* officer = SceneUi::Ui("Officer Toggle", made.Content);
    officer->AddComponent<engine::Image>();
    parts.OfficerToggle = officer->AddComponent<engine::Toggle>();
    engine::Button* close = SceneUi::MakeButton("Close Button", made.Content);
    const engine::Ref<GameObject> root(made.Root);
    close->onClick().AddListener([root] {
        if (auto* animation = root ? root->GetComponent<VWindowAnimation>() : nullptr)
            animation->CloseHandle();
    });
}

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
    Transform* block = SceneUi::Ui("Members Block", info)->transform();
    Transform* scroll = SceneUi::Ui("Members Scroll", block)->transform();
    parts.MembersList = SceneUi::Ui("Members", scroll)->transform();
    MakeMemberRow(parts.MembersList);
    parts.RequestPanel = SceneUi::Ui("Request Panel", info);
    parts.ButtonSettings = SceneUi::MakeButton("Settings Button", info);
    engine::Button* upgrade = SceneUi::MakeButton("Upgrade Button", info);
    parts.ButtonUpgrade = upgrade;
    parts.NewLevelNotice = SceneUi::MakeNoticeBadge(SceneUi::Ui("Notice", upgrade->transform()));
    engine::Button* leave = SceneUi::MakeButton("Leave Button", info);
    auto* looks = leave->gameObject()->AddComponent<VColorButton>();
    // Leaving and, for a requester, withdrawing the request.
    looks->Configure(leave, leave->GetComponent<engine::Image>(), nullptr,
                     {engine::Sprite::Create("guild_leave", engine::Vector2(200.0f, 60.0f)),
                      engine::Sprite::Create("guild_leave_request", engine::Vector2(200.0f, 60.0f))});
    parts.ButtonLeave = looks;
    tab->Configure(parts);
    return tab;
}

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
    MakeRatingRow("Row", rows, true);
    // The separator takes no row's data: it stands between the top and the rows after it.
    ListItemGuildRating* separator = MakeRatingRow("Separator", rows, false);
    tab->Configure(grid, rows, separator->transform());
    return tab;
}

}  // namespace

GuildPresenter* GuildContent::Build(Transform* parent) {
    const SceneUi::Window made = SceneUi::ReusedWindow(WINDOW_NAME, parent);
    Transform* window = made.Content;

    GuildPresenter::Parts parts;
    GameObject* title = SceneUi::Ui("Title", window);
    title->AddComponent<engine::Text>();
    parts.Title = title->AddComponent<VLocalizationText>();
    engine::Button* close = SceneUi::MakeButton("Close Button", window);
    parts.CloseButton = close->GetComponent<engine::Image>();
    parts.BackSprite = engine::Sprite::Create("guild_back", engine::Vector2(80.0f, 80.0f));

    GameObject* tabs = SceneUi::Ui("Tabs", window);
    parts.TabsContainer = tabs;
    auto* group = tabs->AddComponent<engine::ToggleGroup>();
    parts.JoinTabButton = Tab("Join", tabs->transform(), group);
    parts.CreateTabButton = Tab("Create", tabs->transform(), group);
    parts.GuildTabButton = Tab("Guild", tabs->transform(), group);
    parts.GuildTabNotice = SceneUi::MakeNoticeBadge(SceneUi::Ui("Notice", parts.GuildTabButton->transform()));
    parts.BossTabButton = Tab("Bosses", tabs->transform(), group);
    parts.LeaderboardTabButton = Tab("Leaderboard", tabs->transform(), group);
    parts.RequestsTabButton = Tab("Requests", tabs->transform(), group);
    parts.RequestsTabNotice =
        SceneUi::MakeNoticeBadge(SceneUi::Ui("Notice", parts.RequestsTabButton->transform()));

    parts.JoinTab = SceneUi::Ui("Join Tab", window);
    parts.CreateTab = SceneUi::Ui("Create Tab", window);
    parts.GuildTab = MakeGuildTab(window);
    parts.BossTab = SceneUi::Ui("Bosses Tab", window);
    parts.RequestsTab = SceneUi::Ui("Requests Tab", window);
    MakeRequestsTab(parts.RequestsTab);
    parts.UpgradeTab = SceneUi::Ui("Upgrade Tab", window);
    parts.UpgradeTab->SetActive(false);
    parts.LeaderboardTab = MakeLeaderboardTab(window);

    MakeMemberCard(parent, parts);
    auto* presenter = made.Root->AddComponent<GuildPresenter>();
    presenter->Configure(parts);
    close->onClick().AddListener(
        engine::WhileAlive(presenter, [](GuildPresenter& me) { me.OnCloseButtonHandler(); }));
    return presenter;
}
