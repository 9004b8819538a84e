/*
 * Builds the object tree of one window in code and links its components, with no behaviour of its
 * own beyond the tab and help listeners. Build makes the root and the presenter, then has the
 * helpers make the parts under the transforms it passes them. Private fields are filled through
 * strings that must match the field names, so renaming a field means changing its string here too.
 * Parts that others point to, such as the presenter and the toggle groups, are made before the
 * parts that use them.
 */
#include "progress/QuestsWindowContent.h"

#include <string>

#include "engine/content/FieldByName.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "progress/ProgressUi.h"
#include "progress/QuestActionButton.h"
#include "progress/QuestsPresenter.h"
#include "progress/VAchievementGroupNew.h"
#include "progress/VAchievementToggleItem.h"
#include "progress/VDailyquestElement.h"
#include "progress/VExpander.h"
#include "progress/VOrderElement.h"
#include "progress/VOrderQuestDetailView.h"
#include "progress/VQuestDetailView.h"
#include "ui/text/TextsStorage.h"
#include "ui/widgets/ListItemToggle.h"
#include "ui/widgets/UIWithNotice.h"
#include "ui/widgets/VColorButton.h"
#include "ui/windows/SceneUi.h"
#include "ui/windows/VWindowAnimation.h"
#include "ui/windows/WindowCloseButton.h"

namespace {

using engine::GameObject;
using engine::Transform;

engine::Text* MakeText(const char* name, Transform* parent) {
    return SceneUi::UiWith<engine::Text>(name, parent);
}

engine::ToggleGroup* MakeGroup(const char* name, Transform* parent) {
    auto* group = SceneUi::UiWith<engine::ToggleGroup>(name, parent);
    // Lets the group stand with no toggle on, so a window with nothing selected yet is a valid
    // state.
    group->SetAllowSwitchOff(true);
    return group;
}

engine::Slider* MakeSlider(Transform* parent) {
    auto* slider = SceneUi::UiWith<engine::Slider>("Slider", parent);
    slider->SetFillRect(SceneUi::Ui("Fill", slider->transform())->GetComponent<engine::RectTransform>());
    return slider;
}

// The faces follow QuestActionButtonHelper::ButtonState.
VColorButton* MakeActionButton(Transform* parent) {
    VColorButton* button = ProgressUi::MakeStateButton("Action", parent, {"take", "map", "building"});
    // Sits on the same object as the VColorButton. Callers get the VColorButton back and wire that
    // into the view's "_actionButton".
    button->gameObject()->AddComponent<QuestActionButton>();
    return button;
}

// Unlike an order row, this row has no toggle and joins no group: it is not selected to fill a
// detail view, so it carries its own description, rewards and action button.
void MakeDailyRow(Transform* container) {
    GameObject* row = SceneUi::Ui("DailyRow", container);
    Transform* t = row->transform();
    auto* view = row->AddComponent<VDailyquestElement>();
    SceneUi::Wire(*view, "_emptyForm", SceneUi::Ui("Empty", t));
    SceneUi::Wire(*view, "_questForm", SceneUi::Ui("Quest", t));
    SceneUi::Wire(*view, "_completedMark", SceneUi::Ui("Done", t));
    SceneUi::Wire(*view, "_name", MakeText("Name", t));
    SceneUi::Wire(*view, "_description", MakeText("Description", t));
    SceneUi::Wire(*view, "_timeLeft", MakeText("TimeLeft", t));
    SceneUi::Wire(*view, "_progressText", MakeText("Progress", t));
    SceneUi::Wire(*view, "_progressSlider", MakeSlider(t));
    SceneUi::Wire(*view, "_rewardsContainer", ProgressUi::MakeRewardTiles("Rewards", t));
    SceneUi::Wire(*view, "_actionButton", MakeActionButton(t));
    SceneUi::Wire(*view, "_notice", ProgressUi::MakeBadge("Badge", t));
}

void MakeOrderRow(Transform* container, engine::ToggleGroup* group) {
    GameObject* row = SceneUi::Ui("OrderRow", container);
    Transform* t = row->transform();
    auto* toggle = row->AddComponent<engine::Toggle>();
    // Build passes the group that it also wires as the window's "_questToggleGroup", so at most
    // one order row is on at a time.
    toggle->SetGroup(group);
    auto* tile = row->AddComponent<ListItemToggle>();
    tile->SetToggle(toggle);
    auto* view = row->AddComponent<VOrderElement>();
    SceneUi::Wire(*view, "_completedMark", SceneUi::Ui("Done", t));
    SceneUi::Wire(*view, "_progressSlider", MakeSlider(t));
    SceneUi::Wire(*view, "_name", MakeText("Name", t));
    SceneUi::Wire(*view, "_progressText", MakeText("Progress", t));
    // The view is given the ListItemToggle, not the bare toggle beneath it, so the tile must have
    // its toggle set before anything works through it.
    SceneUi::Wire(*view, "_itemToggle", tile);
    SceneUi::Wire(*view, "_background", SceneUi::UiWith<engine::Image>("Background", t));
    engine::FieldByName::Set(*view, "_completedBackground", ProgressUi::Shape("completed_background"));
    SceneUi::Wire(*view, "_notice", ProgressUi::MakeBadge("Badge", t));
}

// The detail's parts under `parts`; its action button under `buttons`.
void MakeDetailParts(VQuestDetailView& view, Transform* parts, Transform* buttons) {
    Transform* conditions = SceneUi::Ui("Conditions", parts)->transform();
    GameObject* line = SceneUi::Ui("Line", conditions);
    // The order of the two texts matters to code that fills a line by position: "Desc" is first,
    // "Value" second. A braced list is evaluated left to right, so they also become children of
    // the line in that order.
    line->AddComponent<TextsStorage>()->SetTextFields(
        {SceneUi::UiWith<engine::RichText>("Desc", line->transform()),
         SceneUi::UiWith<engine::RichText>("Value", line->transform())});
    SceneUi::Wire(view, "_conditionsContainer", conditions);
    SceneUi::Wire(view, "_description", MakeText("Description", parts));
    SceneUi::Wire(view, "_header", MakeText("Header", parts));
    SceneUi::Wire(view, "_rewardsContainer", ProgressUi::MakeRewardTiles("Rewards", parts));
    // The button has a parent of its own so that it can stay outside a scrolled area. The mission
    // detail passes one transform for both roles; the order detail passes the scroll content for
    // the parts and its outer object for the button.
    SceneUi::Wire(view, "_actionButton", MakeActionButton(buttons));
}

VQuestDetailView* MakeMissionDetail(Transform* parent) {
    GameObject* object = SceneUi::Ui("MissionDetail", parent);
    auto* view = object->AddComponent<VQuestDetailView>();
    MakeDetailParts(*view, object->transform(), object->transform());
    return view;
}

// The order's parts scroll; the nothing-selected panel stands in for them.
VOrderQuestDetailView* MakeOrderDetail(Transform* parent) {
    GameObject* object = SceneUi::Ui("OrderDetail", parent);
    auto* view = object->AddComponent<VOrderQuestDetailView>();
    auto* scroll = SceneUi::UiWith<engine::ScrollRect>("Scroll", object->transform());
    auto* content = SceneUi::Ui("Content", scroll->transform())->GetComponent<engine::RectTransform>();
    scroll->SetContent(content);
    // The order view is passed as a VQuestDetailView, so the fields both kinds share are wired in
    // one place and just the two that belong to orders follow here.
    MakeDetailParts(*view, content, object->transform());
    SceneUi::Wire(*view, "_scrollView", scroll);
    // A sibling of "Scroll", not a child of its content, so it can show while the scroll view is
    // hidden.
    SceneUi::Wire(*view, "_noSelectPanel", SceneUi::Ui("NothingSelected", object->transform()));
    return view;
}

void MakeAchievementTile(Transform* tiles, engine::ToggleGroup* group) {
    GameObject* object = SceneUi::Ui("Tile", tiles);
    auto* toggle = object->AddComponent<engine::Toggle>();
    // This group spans the whole achievements list, so turning on a tile in one achievement group
    // turns off the tile that was on in another.
    toggle->SetGroup(group);
    auto* tile = object->AddComponent<VAchievementToggleItem>();
    tile->SetToggle(toggle);
    SceneUi::Wire(*tile, "_completeMark", SceneUi::Ui("Complete", object->transform()));
    SceneUi::Wire(*tile, "_borderImage", SceneUi::UiWith<engine::Image>("Border", object->transform()));
    SceneUi::Wire(*tile, "_iconImage", SceneUi::UiWith<engine::Image>("Icon", object->transform()));
}

// A group folds its tiles open in its expander.
void MakeAchievementGroup(Transform* container, engine::ToggleGroup* tilesGroup) {
    GameObject* object = SceneUi::Ui("Group", container);
    auto* group = object->AddComponent<VAchievementGroupNew>();
    GameObject* expanderObject = SceneUi::Ui("Expander", object->transform());
    // Joins no toggle group, so opening one expander does not fold the others.
    auto* toggle = expanderObject->AddComponent<engine::Toggle>();
    Transform* tiles = SceneUi::Ui("Container", expanderObject->transform())->transform();
    auto* expander = expanderObject->AddComponent<VExpander>();
    SceneUi::Wire(*expander, "_container", tiles);
    SceneUi::Wire(*expander, "_name", MakeText("Name", expanderObject->transform()));
    SceneUi::Wire(*expander, "_arrow", SceneUi::UiWith<engine::Image>("Arrow", expanderObject->transform()));
    SceneUi::Wire(*expander, "_toggle", toggle);
    MakeAchievementTile(tiles, tilesGroup);
    SceneUi::Wire(*group, "_expander", expander);
    // The same transform goes to both components: the expander gets it as the part to fold, the
    // group as the place for its tiles. Both links must keep pointing to one object.
    SceneUi::Wire(*group, "_container", tiles);
    SceneUi::Wire(*group, "_description", MakeText("Description", object->transform()));
    SceneUi::Wire(*group, "_progress", MakeText("Progress", object->transform()));
}

// A tab control on `object`: turned on, it switches the window to its tab.
void MakeTabToggle(GameObject* object, engine::ToggleGroup* tabs, const char* tab, QuestsPresenter* window) {
    auto* toggle = object->AddComponent<engine::Toggle>();
    toggle->SetGroup(tabs);
    // The listener outlives this call, so it keeps its own copy of the tab name and a Ref that it
    // tests before use, in case the window is gone by then.
    const engine::Ref<QuestsPresenter> bound(window);
    const std::string name = tab;
    toggle->onValueChanged().AddPersistentListener([bound, name](bool isOn) {
        // Moving from missions to daily raises two events, missions with false and daily with
        // true. Passing on just the true one gives a single ChangeTab("daily").
        if (isOn && bound) bound->ChangeTab(name);
    });
}

// A tab with a badge: the badge on the tab's own object (`tabName` null) or on a child of it.
UIWithNotice* MakeBadgedTab(Transform* tabs, engine::ToggleGroup* group, const char* tabName,
                            const char* badgeName, const char* tab, QuestsPresenter* window) {
    // With "MissionsTab" and "MissionsBadge" the path is Tabs/MissionsTab/MissionsBadge; with a
    // null tab name and "OrdersBadge" it is Tabs/OrdersBadge. The toggle goes on the badge's
    // object in both cases, so code that holds the badge can find the toggle beside it.
    Transform* parent = tabName ? SceneUi::Ui(tabName, tabs)->transform() : tabs;
    UIWithNotice* badge = ProgressUi::MakeBadge(badgeName, parent);
    MakeTabToggle(badge->gameObject(), group, tab, window);
    return badge;
}

}  // namespace

QuestsPresenter* QuestsWindowContent::Build(Transform* parent) {
    GameObject* root = SceneUi::Ui("Quests Window", parent);
    // Made inactive first, so that every part wakes with its references set.
    root->SetActive(false);
    Transform* t = root->transform();
    // Goes with the window staying in its scene: the same object is shown again at the next
    // opening, so closing must not destroy it.
    root->AddComponent<VWindowAnimation>()->IsDestroyed = false;
    // Must exist before the tabs are built, because their listeners are bound to it.
    auto* window = root->AddComponent<QuestsPresenter>();
    const engine::Ref<QuestsPresenter> bound(window);
    SceneUi::Wire(*window, "_title", SceneUi::MakeLabel(SceneUi::Ui("Title", t)->transform()));

    engine::ToggleGroup* tabGroup = MakeGroup("Tabs", t);
    Transform* tabs = tabGroup->transform();
    // The missions and daily tabs hide as the objects above their badges, the orders tab as
    // its badge's own object.
    SceneUi::Wire(
        *window, "_missionsTabNotice",
        MakeBadgedTab(tabs, tabGroup, "MissionsTab", "MissionsBadge", QuestsPresenter::TAB_MISSIONS, window));
    SceneUi::Wire(
        *window, "_dailyTabNotice",
        MakeBadgedTab(tabs, tabGroup, "DailyTab", "DailyBadge", QuestsPresenter::TAB_DAILY, window));
    SceneUi::Wire(*window, "_ordersTabNotice",
                  MakeBadgedTab(tabs, tabGroup, nullptr, "OrdersBadge", QuestsPresenter::TAB_ORDERS, window));
    // With no badge, the toggle sits on the tab object itself. No field of the window is wired to
    // this tab; it reaches the window through ChangeTab.
    MakeTabToggle(SceneUi::Ui("AchievementsTab", tabs), tabGroup, QuestsPresenter::TAB_ACHIVIEMENTS, window);

    SceneUi::Wire(*window, "_missionsDetail", MakeMissionDetail(t));
    SceneUi::Wire(*window, "_orderDetail", MakeOrderDetail(SceneUi::Ui("OrdersPanel", t)->transform()));
    SceneUi::Wire(*window, "_noOrdersPanel", SceneUi::Ui("NoOrders", t));
    SceneUi::Wire(*window, "_ordersResetTime", MakeText("ResetTime", t));

    // Holds the group alone. The order rows live under "Orders" and join it by reference, so it
    // has to be made before the row template.
    engine::ToggleGroup* questGroup = MakeGroup("QuestGroup", t);
    SceneUi::Wire(*window, "_questToggleGroup", questGroup);
    Transform* daily = SceneUi::Ui("Daily", t)->transform();
    MakeDailyRow(daily);
    SceneUi::Wire(*window, "_dailyContainer", daily);
    Transform* orders = SceneUi::Ui("Orders", t)->transform();
    MakeOrderRow(orders, questGroup);
    SceneUi::Wire(*window, "_ordersContainer", orders);

    // One object plays two parts, the container of the achievement groups and the toggle group of
    // their tiles, which is why it is wired into two fields below.
    engine::ToggleGroup* achievements = MakeGroup("Achievements", t);
    MakeAchievementGroup(achievements->transform(), achievements);
    SceneUi::Wire(*window, "_achievementsContainer", achievements->transform());
    SceneUi::Wire(*window, "_achivToggleGroup", achievements);
    // The window holds these sprites by shared pointer, not as a Ref to a scene component, so they
    // are set as plain values and not through Wire.
    engine::FieldByName::Set(*window, "_achivBorderComplete", ProgressUi::Shape("border_complete"));
    engine::FieldByName::Set(*window, "_achivBorderProgress", ProgressUi::Shape("border_progress"));

    SceneUi::MakeButton("Help Button", t)->onClick().AddPersistentListener([bound] {
        if (bound) bound->OnClickTuttorial();
    });
    // No click listener is added here; closing is left to the WindowCloseButton component.
    SceneUi::MakeButton("Close Button", t)->gameObject()->AddComponent<WindowCloseButton>();
    return window;
}
