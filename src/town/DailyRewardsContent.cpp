/*
 * Builds the daily rewards window as a tree of objects and hands the pieces to the components that
 * drive them. Build puts the presenter on the window root, creates the children and passes them
 * over in one Configure call at the end; MakeDay and MakeAbility do the same for a single day and
 * a single skill. What is made under "Days" and "Abilities" is the pattern that the presenter
 * repeats per calendar entry, while the last day is one fixed view that is bound directly.
 */
#include "town/DailyRewardsContent.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "town/AbilityView.h"
#include "town/DailyRewardsPresenter.h"
#include "town/DayView.h"
#include "ui/hints/UiElementWithHint.h"
#include "ui/windows/SceneUi.h"
#include "ui/windows/WindowCloseButton.h"

namespace {

using engine::GameObject;
using engine::Transform;

// The grey of days to come and the label colour of the days gone.
constexpr engine::Color DISABLED_COLOR{0.5f, 0.5f, 0.5f, 1.0f};
constexpr engine::Color PAST_LABEL_COLOR{0.85f, 0.8f, 0.6f, 1.0f};

DayView* MakeDay(const std::string& name, Transform* parent, bool withArrow) {
    GameObject* object = SceneUi::Ui(name, parent);
    // Takes the taps on the day.
    object->AddComponent<engine::Image>();
    // DayView::Awake looks for the button of the highlight frame in its parts, so Configure at the
    // end has to run before the day wakes. The window is still inactive while it is built.
    auto* day = object->AddComponent<DayView>();
    Transform* content = SceneUi::Ui("Content", object->transform())->transform();
    DayView::Parts parts;
    parts.BorderImage = SceneUi::UiWith<engine::Image>("Border", content);
    parts.Icon = SceneUi::UiWith<engine::Image>("Icon", content);
    parts.DayField = SceneUi::UiWith<engine::Text>("Label", content);
    parts.LockMark = SceneUi::Ui("Lock", content);
    SceneUi::UiWith<engine::Image>("Image", parts.LockMark->transform());
    parts.CheckMark = SceneUi::Ui("Check", content);
    SceneUi::UiWith<engine::Image>("Image", parts.CheckMark->transform());
    // The last day has no arrow, as no day follows it; its part stays null, which
    // DayView::SetState checks for.
    if (withArrow) parts.Arrow = SceneUi::UiWith<engine::Image>("Arrow", object->transform());
    parts.Selected = SceneUi::Ui("Selected", object->transform());
    parts.SelectedParent = SceneUi::MakeButton("Selected Frame", object->transform())->transform();
    parts.Fx = SceneUi::Ui("Fx", object->transform());
    // Stays hidden for good: DayView::PlayFx copies this object and activates the copy.
    parts.Fx->SetActive(false);
    parts.VipBorderSprite = engine::Sprite::Create("day_border_vip", engine::Vector2(160.0f, 160.0f));
    parts.DefaultDayLabelColor = PAST_LABEL_COLOR;
    parts.Content = content;
    day->Configure(parts);
    return day;
}

void MakeAbility(Transform* parent) {
    GameObject* object = SceneUi::Ui("Ability", parent);
    auto* ability = object->AddComponent<AbilityView>();
    auto* border = object->AddComponent<engine::Image>();
    auto* icon = SceneUi::UiWith<engine::Image>("Icon", object->transform());
    ability->Configure(icon, object->AddComponent<UiElementWithHint>(), border);
}

}  // namespace

DailyRewardsPresenter* DailyRewardsContent::Build(Transform* parent) {
    const SceneUi::Window made = SceneUi::ReusedWindow(WINDOW_NAME, parent);
    auto* presenter = made.Root->AddComponent<DailyRewardsPresenter>();
    Transform* window = made.Content;

    Transform* days = SceneUi::Ui("Days", window)->transform();
    MakeDay("Day", days, true);
    // Placed beside the container, not in it, so that the update of the day collection does not
    // count it among its views.
    DayView* last = MakeDay("Last Day", window, false);
    Transform* abilities = SceneUi::Ui("Abilities", window)->transform();
    MakeAbility(abilities);
    GameObject* countdown = SceneUi::Ui("Time To Reward", window);
    auto* countdownText = SceneUi::UiWith<engine::Text>("Text", countdown->transform());
    SceneUi::MakeButton("Close Button", window)->gameObject()->AddComponent<WindowCloseButton>();

    DailyRewardsPresenter::Parts parts;
    parts.Container = days;
    parts.LastDayView = last;
    parts.AbilitiesContainer = abilities;
    parts.TimeToRewardField = countdownText;
    parts.TimeToRewardObject = countdown;
    parts.DisabledColor = DISABLED_COLOR;
    parts.DisabledArrow = engine::Sprite::Create("day_arrow_disabled", engine::Vector2(40.0f, 40.0f));
    // The presenter draws as soon as it is enabled, so it needs its parts before the window is
    // shown.
    presenter->Configure(parts);
    return presenter;
}
