/*
 * Builds the whole town scene in code: camera, input, canvas, windows, templates, and then the
 * objects that drive them. The helpers each make one piece and return what must be wired later.
 * Build then works from the leaves upward: windows and templates first, next the town view, then
 * the town and shop controllers that receive them, and finally the rate-us presenter. Objects
 * whose components need references are kept inactive until these are set, so the order of wiring
 * and activation matters throughout.
 */
#include "guild/ChatContent.h"
#include "guild/ChatPresenter.h"
#include "guild/GuildContent.h"
#include "guild/GuildPresenter.h"
#include "town/TownScene.h"

#include <vector>

#include "battle_view/RewardWindowContent.h"
#include "battle_view/VReward.h"
#include "creatures/Barrack.h"
#include "creatures/BarrackContent.h"
#include "creatures/BarrackPresenter.h"
#include "creatures/CraftContent.h"
#include "creatures/CraftPresenter.h"
#include "creatures/InventoryContent.h"
#include "creatures/InventoryPresenter.h"
#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/WhileAlive.h"
#include "engine/events/EventSystem.h"
#include "engine/events/PhysicsRaycaster.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "progress/CMailBox.h"
#include "progress/MailBoxContent.h"
#include "progress/NewsDailyOrderQuests.h"
#include "progress/QuestDialogContent.h"
#include "progress/QuestDialogPresenter.h"
#include "progress/QuestsCacheService.h"
#include "progress/QuestsPresenter.h"
#include "progress/QuestsWindowContent.h"
#include "rx/Disposable.h"
#include "shop/CShop.h"
#include "shop/ItemDetailsContent.h"
#include "shop/PrizeSceneContent.h"
#include "shop/PrizeScenePresenter.h"
#include "shop/ShopContent.h"
#include "shop/VShop.h"
#include "town/AlchemyContent.h"
#include "town/AlchemyPresenter.h"
#include "town/ArenaRankContent.h"
#include "town/ArenaRankPresenter.h"
#include "town/BuildingInfo.h"
#include "town/CEngineer.h"
#include "town/CTown.h"
#include "town/ChestSceneContent.h"
#include "town/ChestScenePresenter.h"
#include "town/DailyRewardsContent.h"
#include "town/DailyRewardsPresenter.h"
#include "town/EngineerContent.h"
#include "town/ProfileContent.h"
#include "town/ProfilePresenter.h"
#include "town/RateUsContent.h"
#include "town/RateUsPresenter.h"
#include "town/VBuildingHeader.h"
#include "town/VTown.h"
#include "town/VTownPanel.h"
#include "ui/currency/VCurrencyItem.h"
#include "ui/currency/VCurrencyPanel.h"
#include "ui/dialogs/StoryDialogsContent.h"
#include "ui/dialogs/VDialogs.h"
#include "ui/dialogs/VSplash.h"
#include "ui/input/KestromInputModule.h"
#include "ui/loading/VLoadingProgressBar.h"
#include "ui/loading/VLoadingScreen.h"
#include "ui/scene/AttachTo3DObject.h"
#include "ui/widgets/UIWithNotice.h"
#include "ui/widgets/UserPresenter.h"
#include "ui/windows/SceneUi.h"
#include "ui/windows/VWindowAnimation.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

// Above every canvas of a scene.
constexpr int LOADING_SCREEN_ORDER = 100;

// Returns its argument, so an object can be created and hidden in a single expression, before any
// component is added that must not wake yet.
GameObject* Hidden(GameObject* object) {
    object->SetActive(false);
    return object;
}

void MakeCamera() {
    GameObject* object = GameObject::Create("Main Camera");
    object->SetTag("MainCamera");
    object->AddComponent<engine::Camera>();
    // Taps on the buildings' colliders.
    object->AddComponent<engine::PhysicsRaycaster>();
    object->transform()->SetPosition(Vector3(0.0f, 14.0f, -16.0f));
    object->transform()->SetEulerAngles(Vector3(40.0f, 0.0f, 0.0f));
}

// The marks float over the models: none of their graphics takes a tap meant for a model.
void PassTaps(GameObject* mark) {
    for (engine::Graphic* graphic : mark->GetComponentsInChildren<engine::Graphic>(true))
        graphic->SetRaycastTarget(false);
}

BuildingInfo* MakeIconTemplate(Transform* templates) {
    GameObject* object = SceneUi::Ui("Building Info", templates);
    auto* info = object->AddComponent<BuildingInfo>();
    info->Configure(SceneUi::UiWith<engine::Image>("Notice", object->transform()),
                    object->AddComponent<engine::Image>(), object->AddComponent<engine::Animator>());
    object->AddComponent<AttachTo3DObject>();
    // Comes after the last graphic is added, because PassTaps changes only the graphics that exist
    // when it runs. One added later would take the taps meant for the building beneath it.
    PassTaps(object);
    return info;
}

GameObject* MakeLockTemplate(Transform* templates) {
    GameObject* object = SceneUi::Ui("Lock", templates);
    object->AddComponent<engine::Image>();
    object->AddComponent<AttachTo3DObject>();
    PassTaps(object);
    // Returned as a plain object, unlike the icon and the header, since the lock has no view
    // component of its own to configure.
    return object;
}

VBuildingHeader* MakeHeaderTemplate(Transform* templates) {
    GameObject* object = SceneUi::Ui("Building Header", templates);
    auto* header = object->AddComponent<VBuildingHeader>();
    header->Configure(SceneUi::UiWith<engine::Text>("Level", object->transform()),
                      SceneUi::UiWith<engine::Text>("Name", object->transform()),
                      SceneUi::MakeNoticeBadge(SceneUi::Ui("Notice", object->transform())));
    object->AddComponent<AttachTo3DObject>();
    PassTaps(object);
    return header;
}

UserPresenter* MakePlayerInfo(Transform* canvas) {
    GameObject* object = SceneUi::Ui("Player Info", canvas);
    auto* presenter = object->AddComponent<UserPresenter>();
    // The avatar is a button whose own image doubles as the player's picture, so the same object
    // shows the portrait and takes the click.
    engine::Button* avatar = SceneUi::MakeButton("Avatar", object->transform());
    presenter->Configure(SceneUi::UiWith<engine::Text>("Name", object->transform()),
                         avatar->GetComponent<engine::Image>(),
                         SceneUi::UiWith<engine::Text>("Position", object->transform()),
                         SceneUi::UiWith<engine::Image>("Top Emblem", object->transform()), {});
    const engine::Ref<UserPresenter> presenterRef(presenter);
    avatar->onClick().AddListener([presenterRef] {
        if (presenterRef) presenterRef->OnClickAvatarHandler();
    });
    return presenter;
}

// A panel button that calls its handler of the panel.
engine::Button* PanelButton(const char* name, VTownPanel* panel, void (VTownPanel::*handler)()) {
    engine::Button* button = SceneUi::MakeButton(name, panel->transform());
    // The handler is bound to the panel's lifetime rather than to a bare pointer, as the button
    // and the panel are separate objects.
    button->onClick().AddListener(engine::WhileAlive(panel, handler));
    return button;
}

// The badge of a panel button, wired to the panel's field; with a counter when given one.
void PanelBadge(VTownPanel* panel, const char* field, engine::Button* button, bool counted) {
    // Without a counter the badge is given a null text, and no "Count" child is made.
    engine::Text* count = counted ? SceneUi::UiWith<engine::Text>("Count", button->transform()) : nullptr;
    SceneUi::Wire(*panel, field, SceneUi::MakeNoticeBadge(button->gameObject(), count));
}

void MakePanel(Transform* canvas) {
    // Build finds the panel again under this same constant when it wires the view, because this
    // method returns nothing.
    GameObject* object = SceneUi::Ui(CTown::PANELS, canvas);
    auto* panel = object->AddComponent<VTownPanel>();
    PanelBadge(panel, "_questsButton", PanelButton("Quests Button", panel, &VTownPanel::OnClickQuestButton),
               true);
    PanelBadge(panel, "_mailsButton", PanelButton("Mail Button", panel, &VTownPanel::OnClickMailBox), false);
    // Held in a variable because the button is needed twice: for its badge and to be hidden below.
    engine::Button* chat = PanelButton("Chat Button", panel, &VTownPanel::OnClickChat);
    PanelBadge(panel, "_chatsButton", chat, false);
    // Shown once the player is known to be in a guild.
    chat->gameObject()->SetActive(false);
    // The map and arena buttons are wired as plain objects, without a badge, while the guild
    // button further down is wired to no field at all and only takes clicks.
    SceneUi::Wire(*panel, "_mapButton",
                  PanelButton("Map Button", panel, &VTownPanel::OnMapClick)->gameObject());
    SceneUi::Wire(*panel, "_pvpButton",
                  PanelButton("PvP Button", panel, &VTownPanel::OnPvpClick)->gameObject());
    PanelButton("Guild Button", panel, &VTownPanel::OnClickGuild);
    PanelBadge(panel, "_dailyRewardsButton",
               PanelButton("Daily Rewards Button", panel, &VTownPanel::OnClickDailyRewards), false);
}

NewsDailyOrderQuests* MakeNewsTemplate(Transform* templates) {
    GameObject* object = SceneUi::Ui("News Daily Quests", templates);
    // Added while the object sits under the inactive "Templates" parent, so neither the animation
    // nor the news wakes here; that is left to copies placed under an active parent.
    object->AddComponent<VWindowAnimation>();
    auto* news = object->AddComponent<NewsDailyOrderQuests>();
    const engine::Ref<NewsDailyOrderQuests> newsRef(news);
    SceneUi::MakeButton("Go Button", object->transform())->onClick().AddListener([newsRef] {
        if (newsRef) newsRef->OnClickGotoTownHallHandler();
    });
    return news;
}

// The balances bar: one chip per currency, copied from its template chip when it wakes.
void MakeCurrencyBar(Transform* canvas) {
    GameObject* bar = SceneUi::Ui("Currency Bar", canvas);
    // Kept inactive until the grid and its template chip are complete. VCurrencyPanel copies the
    // chip when it wakes, so waking it earlier would leave it without a grid or a chip to copy.
    bar->SetActive(false);
    Transform* grid = SceneUi::Ui("Grid", bar->transform())->transform();
    engine::Button* chip = SceneUi::MakeButton("Currency", grid);
    chip->gameObject()->AddComponent<VCurrencyItem>()->Configure(
        SceneUi::UiWith<engine::Text>("Count", chip->transform()),
        SceneUi::UiWith<engine::Image>("Icon", chip->transform()));
    bar->AddComponent<VCurrencyPanel>()->Configure(grid);
    bar->SetActive(true);
}

// The town's loading screen when the run has none: shown while the town is placed, a canvas
// above the others with its fade and the bar that counts the placed objects. It goes with
// the scene, so the next scene keeps the run's own (or none).
void MakeLoadingScreen() {
    // Takes its name from VSplash, so both sides agree on what the loading screen is called.
    engine::Canvas* canvas = SceneUi::MakeCanvas(VSplash::LOADING_SCREEN_NAME, false, LOADING_SCREEN_ORDER);
    GameObject* object = canvas->gameObject();
    auto* group = object->AddComponent<engine::CanvasGroup>();
    // Opaque from the start, so the half-built town is covered.
    group->SetAlpha(1.0f);
    auto* screen = object->AddComponent<VLoadingScreen>();
    SceneUi::Wire(*screen, "_canvasGroup", group);
    SceneUi::Wire(*screen, "_statusTextField", SceneUi::UiWith<engine::Text>("Status", object->transform()));
    GameObject* barObject = SceneUi::Ui("Progress Bar", object->transform());
    auto* bar = barObject->AddComponent<VLoadingProgressBar>();
    bar->SetProgressField(SceneUi::UiWith<engine::Slider>("Slider", barObject->transform()));
    SceneUi::Wire(*screen, "_progressBar", bar);
}

}  // namespace

void TownScene::Register() {
    // Only records how to build the scene; Build runs when the scene manager loads SCENE_NAME, so
    // this has to be called before the first load.
    engine::SceneManager::RegisterScene(SCENE_NAME, [] { Build(); });
}

void TownScene::Build() {
    // A loading screen that the run already has is reused, so there are never two of them over the
    // town. This comes first so that the rest is built behind it.
    if (!VLoadingScreen::Instance()) MakeLoadingScreen();
    MakeCamera();
    // The view and the controller are wired before they wake.
    GameObject* town = Hidden(GameObject::Create("Town"));
    // A child of the hidden town, so the buildings parent is inactive as well until the town is
    // switched on.
    Transform* buildings = GameObject::Create("Buildings", town->transform())->transform();

    GameObject* events = GameObject::Create("EventSystem");
    events->AddComponent<engine::EventSystem>();
    events->AddComponent<KestromInputModule>();

    Transform* canvas = SceneUi::MakeCanvas("Canvas", true, 0)->transform();
    // Order under the canvas decides what covers what: the building marks come first and so lie
    // below the panel, the currency bar and the windows that follow.
    Transform* buildingsUi = SceneUi::Ui("Buildings UI", canvas)->transform();
    UserPresenter* playerInfo = MakePlayerInfo(canvas);
    MakePanel(canvas);
    MakeCurrencyBar(canvas);
    // RateUsPresenter::WINDOW_PATH spells this container out as "Windows Container", so the
    // constant used here has to match that text or the prompt is not found.
    Transform* windows = SceneUi::Ui(QuestsCacheService::WINDOWS_CONTAINER, canvas)->transform();
    BarrackPresenter* barrack = BarrackContent::Build(windows);
    CraftPresenter* magicTower = CraftContent::Build(windows);
    InventoryPresenter* inventory = InventoryContent::Build(windows);
    QuestsPresenter* quests = QuestsWindowContent::Build(windows);
    CMailBox* mailBox = MailBoxContent::Build(windows);
    VShop* shop = ShopContent::Build(windows);
    DailyRewardsPresenter* dailyRewards = DailyRewardsContent::Build(windows);
    ProfilePresenter* profile = ProfileContent::Build(windows);
    SceneUi::Ui("Tutorials Container", canvas);
    // Everything placed under this inactive parent stays asleep whatever its own active flag says,
    // which lets the templates be built and configured without running.
    Transform* templates = Hidden(SceneUi::Ui("Templates", canvas))->transform();
    // Needs the templates parent made just above, and must itself come before the guild window,
    // which borrows its team manager template.
    ArenaRankPresenter* arenaRank = ArenaRankContent::Build(windows, templates);
    // The returned view is not kept, since the rate-us presenter finds the window by its path
    // under the canvas.
    RateUsContent::Build(windows);
    // A separate object from the loading screen made at the top: this one belongs to the canvas
    // and is handed to the town view, hidden until needed.
    GameObject* loading = Hidden(SceneUi::Ui("Loading", canvas));
    QuestDialogPresenter* questDialog = QuestDialogContent::Build(canvas);
    VDialogs* storyTemplate = StoryDialogsContent::Build(canvas);
    NewsDailyOrderQuests* news = MakeNewsTemplate(templates);
    VReward* reward = RewardWindowContent::Build(templates);
    SceneUi::MakeSceneViews(canvas);
    // The canvas's item details popup, above its windows.
    ItemDetailsContent::Build(canvas);
    // Both stages receive the canvas and the buildings parent, and are kept for the shop
    // controller, which is the one wired to them below.
    ChestScenePresenter* chestStage = ChestSceneContent::Build(canvas, buildings);
    PrizeScenePresenter* creatureStage = PrizeSceneContent::Build(canvas, buildings);

    // Added while the town is inactive, so every reference below is in place by the time the view
    // wakes.
    auto* view = town->AddComponent<VTown>();
    SceneUi::Wire(*view, "_buildingParent", buildings);
    SceneUi::Wire(*view, "_loading", loading);
    SceneUi::Wire(*view, "_buildingsUiContainer", buildingsUi);
    // The three mark templates are made only now, but go under the same inactive parent as the
    // others.
    SceneUi::Wire(*view, "_buildingInfoTemplate", MakeIconTemplate(templates));
    SceneUi::Wire(*view, "_lockTemplate", MakeLockTemplate(templates));
    SceneUi::Wire(*view, "_headerTemplate", MakeHeaderTemplate(templates));
    SceneUi::Wire(*view, "_playerInfo", playerInfo);
    // MakePanel must have run by now: the lookup goes by name among the canvas's children and its
    // result is used without a check.
    SceneUi::Wire(*view, "_townPanel", canvas->Find(CTown::PANELS)->GetComponent<VTownPanel>());

    // The view wakes here, before the controller is even created, so the controller finds a
    // running view when its own turn comes.
    town->SetActive(true);

    // The controller attaches to the view's and the panel's events when it wakes.
    GameObject* controllerObject = Hidden(GameObject::Create("Town Controller"));
    auto* controller = controllerObject->AddComponent<CTown>();
    SceneUi::Wire(*controller, "_townView", view);
    // Barrack is fetched from the object that carries BarrackPresenter, so the barrack window's
    // content must keep both on one object.
    SceneUi::Wire(*controller, "_barrack", barrack->GetComponent<Barrack>());
    SceneUi::Wire(*controller, "_magicTower", magicTower);
    SceneUi::Wire(*controller, "_inventory", inventory);
    SceneUi::Wire(*controller, "_quests", quests);
    SceneUi::Wire(*controller, "_mailBox", mailBox);
    SceneUi::Wire(*controller, "_shop", shop);
    SceneUi::Wire(*controller, "_arenaRankPresenter", arenaRank);
    SceneUi::Wire(*controller, "_dailyRewards", dailyRewards);
    SceneUi::Wire(*controller, "_profile", profile);
    // This window and the three after it are built late, but they go into the windows container
    // and so still lie below the item details popup.
    SceneUi::Wire(*controller, "_guild", GuildContent::Build(windows, arenaRank->TeamManagerTemplate()));
    SceneUi::Wire(*controller, "_engineer", EngineerContent::Build(windows));
    SceneUi::Wire(*controller, "_alchemyPresenter", AlchemyContent::Build(windows));
    SceneUi::Wire(*controller, "_chat", ChatContent::Build(windows)->gameObject());
    // The story dialogs and the chat are wired as whole objects, whereas most of the other fields
    // take a component.
    SceneUi::Wire(*controller, "_dialogsTemplate", storyTemplate->gameObject());
    SceneUi::Wire(*controller, "_questDialogPresenter", questDialog);
    SceneUi::Wire(*controller, "_newsDailyOrderQuestsTemplate", news);
    SceneUi::Wire(*controller, "_windowsContainer", windows);
    SceneUi::Wire(*controller, "_rewardTemplate", reward);
    // Everything the controller refers to must be wired above this line; a field wired later would
    // still be empty when it wakes.
    controllerObject->SetActive(true);

    // The shop's purchases go on while its window is closed: the store may report one again.
    GameObject* shopControllerObject = Hidden(GameObject::Create("Shop Controller"));
    auto* shopController = shopControllerObject->AddComponent<CShop>();
    // The same shop window that the town controller holds, so both controllers work on one view
    // and neither has a copy.
    SceneUi::Wire(*shopController, "_shop", shop);
    SceneUi::Wire(*shopController, "_chestScenePresenter", chestStage);
    SceneUi::Wire(*shopController, "_prizeScenePresenter", creatureStage);
    // Woken only after both stages are wired, as a purchase may need either of them to show what
    // was bought.
    shopControllerObject->SetActive(true);

    // Looks for its prompt when it starts, with the windows in place.
    auto* rateUs = GameObject::Create("Rate Us")->AddComponent<RateUsPresenter>();
    // The weekly reward is one of the moments the prompt asks to be rated.
    rx::AddTo(dailyRewards->OnWeeklyRewardTaking().Add(engine::WhileAlive(
                  rateUs, [](RateUsPresenter& prompt) { prompt.ShowRateUsWindowAfterWeeklyReward(); })),
              *dailyRewards);
}
