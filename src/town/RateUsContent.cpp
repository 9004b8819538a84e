/*
 * Assembles the rate-us window under the windows container and returns its view. The object names
 * serve as lookup keys: the view finds its three figures by name, and the presenter finds the
 * window itself as "RateMe".
 */
#include "town/RateUsContent.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "town/RateUsView.h"
#include "ui/windows/SceneUi.h"
#include "ui/windows/VWindowAnimation.h"

RateUsView* RateUsContent::Build(engine::Transform* windows) {
    engine::GameObject* root = SceneUi::Ui("RateMe", windows);
    // Inactive before the view is added, so its OnEnable, which starts the slide, waits for the
    // first showing.
    root->SetActive(false);
    root->AddComponent<VWindowAnimation>()->IsDestroyed = false;
    SceneUi::UiWith<engine::Image>("Background", root->transform());
    for (const char* figure : {"dwarf", "goblin_leader", "goblin"})
        SceneUi::UiWith<engine::Image>(figure, root->transform());
    engine::GameObject* toggle = SceneUi::Ui("Dont Ask Toggle", root->transform());
    toggle->AddComponent<engine::Image>();
    toggle->AddComponent<engine::Toggle>();
    SceneUi::MakeLabel(toggle->transform());

    // The figures and the toggle are found when the prompt first shows.
    auto* view = root->AddComponent<RateUsView>();
    // Each click tests this reference first, so a click after the view is destroyed does nothing.
    const engine::Ref<RateUsView> bound(view);
    SceneUi::MakeButton("Yes Button", root->transform())->onClick().AddPersistentListener([bound] {
        if (bound) bound->OnYesClicked();
    });
    SceneUi::MakeButton("Not Now Button", root->transform())->onClick().AddPersistentListener([bound] {
        if (bound) bound->OnNotNowClicked();
    });
    return view;
}
