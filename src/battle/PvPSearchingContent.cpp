/*
 * Assembles the search window object by object and hands each component the parts it drives.
 */
#include "battle/PvPSearchingContent.h"

#include "battle/PvPSearching.h"
#include "battle/VPVPSearching.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/widgets/VColorButton.h"
#include "ui/windows/SceneUi.h"
#include "ui/windows/VWindowAnimation.h"

PvPSearching* PvPSearchingContent::Build(engine::Transform* parent) {
    engine::GameObject* root = SceneUi::Ui("PvP Searching", parent);
    // Made inactive before PvPSearching is added: its Start joins the queue, which the template
    // itself must not do.
    root->SetActive(false);
    root->AddComponent<VWindowAnimation>();
    SceneUi::UiWith<engine::Image>("Background", root->transform());
    auto* view = root->AddComponent<VPVPSearching>();
    engine::GameObject* fire = SceneUi::Ui("Fire", root->transform());
    fire->SetActive(false);
    view->Configure(SceneUi::UiWith<engine::Text>("Time", root->transform()), fire);
    engine::Button* button = SceneUi::MakeButton("Cancel Button", root->transform());
    // Sits on the button's own object and wraps its Button and Image; the search gets this
    // wrapper, not the bare button.
    auto* cancel = button->gameObject()->AddComponent<VColorButton>();
    cancel->Configure(button, button->GetComponent<engine::Image>(), nullptr, {});
    auto* search = root->AddComponent<PvPSearching>();
    // Comes last because it needs both the view and the cancel button made above.
    search->Configure(cancel, view);
    return search;
}
