#include "shop/ItemDetailsContent.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "shop/ItemDetailsPresenter.h"
#include "shop/VItemDetails.h"
#include "ui/windows/SceneUi.h"

ItemDetailsPresenter* ItemDetailsContent::Build(engine::Transform* canvas, const std::string& name) {
    const SceneUi::Window made = SceneUi::ReusedWindow(name, canvas);
    engine::Transform* panel = made.Content;
    auto* view = made.Root->AddComponent<VItemDetails>();
    auto* presenter = made.Root->AddComponent<ItemDetailsPresenter>();
    SceneUi::Wire(*view, "_fromItem", SceneUi::FullTile("Header", panel));
    engine::Transform* rows = SceneUi::Ui("Rows", panel)->transform();
    SceneUi::FullTile("Row", rows);
    SceneUi::Wire(*view, "_container", rows);
    engine::Transform* block = SceneUi::Ui("Description Block", panel)->transform();
    SceneUi::Wire(*view, "_description", SceneUi::UiWith<engine::Text>("Description", block));
    engine::Button* ok = SceneUi::MakeButton("OK Button", panel);
    SceneUi::Wire(*view, "_button", ok);
    SceneUi::MakeLabel(ok->transform());
    SceneUi::Wire(*presenter, "_view", view);
    // It serves the canvas it is made on, also when that is not the default one.
    if (auto* own = canvas->GetComponent<engine::Canvas>()) SceneUi::Wire(*presenter, "_customConvas", own);
    // Wakes, registers for its canvas and hides itself.
    made.Root->SetActive(true);
    return presenter;
}
