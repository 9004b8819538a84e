/*
 * Builds the arena window, the take-reward window beside it and the two window templates a fight
 * needs, and binds them to the ArenaRankPresenter on the first window's root. Small helpers make
 * the labels, the leaderboard grid, the tile containers and the close buttons. The texts stay
 * empty here: the presenter fills them when the server answers.
 */
#include "town/ArenaRankContent.h"

#include "battle/PvPSearchingContent.h"
#include "creatures/TeamManagerContent.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "town/ArenaRankPresenter.h"
#include "town/ListItemArenaRank.h"
#include "town/VArenaTakeReward.h"
#include "ui/windows/SceneUi.h"
#include "ui/windows/WindowCloseButton.h"

namespace {

using engine::GameObject;
using engine::Transform;

engine::Text* Label(const char* name, Transform* parent) {
    return SceneUi::UiWith<engine::Text>(name, parent);
}

// The row's own component holds its three labels, so the presenter can fill a row without looking
// up children by name. The grid itself is returned, as the presenter switches it on and off as a
// whole.
Transform* RankGrid(Transform* parent) {
    Transform* grid = SceneUi::Ui("Rank Grid", parent)->transform();
    GameObject* row = SceneUi::Ui("Row", grid);
    auto* item = row->AddComponent<ListItemArenaRank>();
    item->Configure(Label("Name", row->transform()), Label("Position", row->transform()),
                    Label("Level", row->transform()));
    return grid;
}

// Starts the container with one tile; RewardTiles::Bind later fills it from a list of rewards.
Transform* Tiles(const char* name, Transform* parent) {
    Transform* container = SceneUi::Ui(name, parent)->transform();
    SceneUi::FullTile("Tile", container);
    return container;
}

void CloseButton(Transform* window) {
    SceneUi::MakeButton("Close Button", window)->gameObject()->AddComponent<WindowCloseButton>();
}

// Made under the windows parent and not inside the arena window, because the presenter shows it as
// a window of its own.
VArenaTakeReward* TakeRewardWindow(Transform* windows) {
    const SceneUi::Window made = SceneUi::ReusedWindow("Arena Take Reward", windows);
    auto* view = made.Root->AddComponent<VArenaTakeReward>();
    view->Configure(Tiles("Rewards", made.Content));
    CloseButton(made.Content);
    return view;
}

}  // namespace

ArenaRankPresenter* ArenaRankContent::Build(Transform* windows, Transform* templates) {
    const SceneUi::Window made = SceneUi::ReusedWindow(ArenaRankPresenter::WINDOW_NAME, windows);
    auto* presenter = made.Root->AddComponent<ArenaRankPresenter>();
    Transform* window = made.Content;

    ArenaRankPresenter::Parts parts;
    parts.Title = SceneUi::MakeLabel(SceneUi::Ui("Title", window)->transform());
    parts.RankGrid = RankGrid(window);
    Transform* you = SceneUi::Ui("You", window)->transform();
    parts.YourLevel = Label("Level", you);
    parts.YourPosition = Label("Position", you);
    parts.YourNick = Label("Nick", you);
    parts.Timer = Label("Timer", window);
    parts.BonusContainer = Tiles("Bonus", window);
    parts.RewardContainer = Tiles("Rewards", window);
    parts.TakeRewardWindow = TakeRewardWindow(windows);
    parts.TeamManagerTemplate = TeamManagerContent::Build(templates);
    parts.PvpSearchingTemplate = PvPSearchingContent::Build(templates);
    presenter->Configure(parts);

    // The listener holds a Ref and tests it at each press instead of keeping a bare pointer, so a
    // press after the presenter is gone does nothing.
    const engine::Ref<ArenaRankPresenter> bound(presenter);
    SceneUi::MakeButton("Fight Button", window)->onClick().AddPersistentListener([bound] {
        if (bound) bound->InBattleHandle();
    });
    CloseButton(window);
    return presenter;
}
