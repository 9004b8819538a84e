#include "guild/GuildContent.h"

#include <string>

#include "creatures/TeamManagerContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/WhileAlive.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "guild/GuildBossContent.h"
#include "guild/GuildBossesPresenter.h"
#include "guild/GuildPresenter.h"
#include "guild/GuildUpgradePresenter.h"
#include "guild/VBossTab.h"
#include "guild/VGuildLeaderboardTab.h"
#include "guild/VGuildTab.h"
#include "guild/VGuildUpgradeTab.h"
#include "ui/text/VLocalizationText.h"
#include "ui/widgets/UIWithNotice.h"
#include "ui/widgets/VColorButton.h"
#include "ui/windows/SceneUi.h"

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

// The bosses tab's controller with the team selection it copies, and the upgrade tab's.
void AddBossAndUpgradeTabs(const SceneUi::Window& made, CTeamManager* teamManagerTemplate,
                           GuildPresenter* window, VBossTab* bossTab, VGuildUpgradeTab* upgradeTab,
                           GuildPresenter::Parts& parts) {
    auto* bosses = made.Root->AddComponent<GuildBossesPresenter>();
    bosses->Configure(window, bossTab,
                      teamManagerTemplate ? teamManagerTemplate : TeamManagerContent::Build(made.Templates));
    auto* upgrade = made.Root->AddComponent<GuildUpgradePresenter>();
    upgrade->Configure(window, upgradeTab);
    const engine::Ref<GuildBossesPresenter> bossesRef(bosses);
    const engine::Ref<GuildUpgradePresenter> upgradeRef(upgrade);
    parts.SetupBossTab = [bossesRef] {
        if (bossesRef) bossesRef->SetupBossTab();
    };
    parts.OpenGuildUpgrade = [upgradeRef] {
        if (upgradeRef) upgradeRef->OpenGuildUpgrade();
    };
    parts.SubscribeDonation = [upgradeRef] {
        return upgradeRef ? upgradeRef->SubscribeDonation() : rx::Disposable::Empty();
    };
}

}  // namespace

GuildPresenter* GuildContent::Build(Transform* parent, CTeamManager* teamManagerTemplate) {
    const SceneUi::Window made = SceneUi::ReusedWindow(WINDOW_NAME, parent, true);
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
    VBossTab* bossTab = GuildBossContent::BuildBossTab(window);
    parts.BossTab = bossTab->gameObject();
    parts.RequestsTab = SceneUi::Ui("Requests Tab", window);
    VGuildUpgradeTab* upgradeTab = GuildBossContent::BuildUpgradeTab(window);
    parts.UpgradeTab = upgradeTab->gameObject();
    parts.LeaderboardTab = MakeLeaderboardTab(window);

    auto* presenter = made.Root->AddComponent<GuildPresenter>();
    AddBossAndUpgradeTabs(made, teamManagerTemplate, presenter, bossTab, upgradeTab, parts);
    presenter->Configure(parts);
    close->onClick().AddListener(
        engine::WhileAlive(presenter, [](GuildPresenter& me) { me.OnCloseButtonHandler(); }));
    return presenter;
}
