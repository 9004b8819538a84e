/*
 * Builds the popup's object tree in code and connects its parts by field name. The root stays
 * inactive until the references are wired, because ItemDetailsPresenter reads its view and button
 * as it wakes. One helper makes both the header and the row tile.
 */
#include "shop/ItemDetailsContent.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shop/ItemDetailsPresenter.h"
#include "shop/VItemDetails.h"
#include "ui/items/ListItemFull.h"
#include "ui/items/ListItemPresenter.h"
#include "ui/windows/SceneUi.h"
#include "ui/windows/VWindowAnimation.h"

namespace {

using engine::GameObject;
using engine::Transform;

// A full item tile whose icon sits in a frame of its own, the part the popup hides on rows.
ListItemPresenter* Tile(const std::string& name, Transform* parent) {
    GameObject* object = SceneUi::Ui(name, parent);
    auto* full = object->AddComponent<ListItemFull>();
    Transform* frame = SceneUi::Ui("Frame", object->transform())->transform();
    // The icon must be a child of the frame: ItemDetailsPresenter hides the icon's parent, which
    // would be the whole tile if the icon sat directly on it.
    full->SetIconImage(SceneUi::UiWith<engine::Image>("Icon", frame));
    full->SetBorderImage(SceneUi::UiWith<engine::Image>("Border", object->transform()));
    full->SetCountText(SceneUi::UiWith<engine::Text>("Count", object->transform()));
    full->SetNameText(SceneUi::UiWith<engine::Text>("Name", object->transform()));
    // The text sits under its own "Type" object, so the two can be switched together.
    full->SetInfoText(
        SceneUi::UiWith<engine::Text>("Info", SceneUi::Ui("Type", object->transform())->transform()));
    return object->AddComponent<ListItemPresenter>();
}

}  // namespace

ItemDetailsPresenter* ItemDetailsContent::Build(Transform* canvas) {
    GameObject* object = SceneUi::Ui("Item Details", canvas);
    object->SetActive(false);
    object->AddComponent<VWindowAnimation>()->IsDestroyed = false;
    SceneUi::UiWith<engine::Image>("Background", object->transform());
    auto* view = object->AddComponent<VItemDetails>();
    auto* presenter = object->AddComponent<ItemDetailsPresenter>();
    Transform* window = SceneUi::Ui("Window", object->transform())->transform();
    ListItemPresenter* header = Tile("Item", window);
    Transform* rows = SceneUi::Ui("Rows", window)->transform();
    // The one row present from the start, for the presenter to fill and repeat as its lists
    // require.
    Tile("Row", rows);
    Transform* block = SceneUi::Ui("Description Block", window)->transform();
    engine::Button* ok = SceneUi::MakeButton("OK Button", window);
    SceneUi::MakeLabel(ok->transform())->SetKeyLocalization(ItemDetailsPresenter::_defaultBottonLabelKey);
    // These names must match the ones the components give in Visit, as "_view" does for the
    // presenter.
    SceneUi::Wire(*view, "_fromItem", header);
    SceneUi::Wire(*view, "_container", rows);
    SceneUi::Wire(*view, "_button", ok);
    SceneUi::Wire(*view, "_description", SceneUi::UiWith<engine::Text>("Description", block));
    SceneUi::Wire(*presenter, "_view", view);
    // Wakes, registers under its canvas and hides itself.
    object->SetActive(true);
    return presenter;
}
