#include "progress/ProgressUi.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "ui/items/ListItemCount.h"
#include "ui/items/ListItemPresenter.h"
#include "ui/widgets/UIWithNotice.h"
#include "ui/widgets/VColorButton.h"
#include "ui/windows/SceneUi.h"

namespace {

// The size of the stand-in sprites; nothing is drawn.
constexpr float SHAPE_SIZE = 64.0f;

}  // namespace

std::shared_ptr<engine::Sprite> ProgressUi::Shape(const std::string& name) {
    return engine::Sprite::Create(name, {SHAPE_SIZE, SHAPE_SIZE});
}

VColorButton* ProgressUi::MakeStateButton(const std::string& name, engine::Transform* parent,
                                          const std::vector<std::string>& faces) {
    engine::Button* button = SceneUi::MakeButton(name, parent);
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    for (const std::string& face : faces) sprites.push_back(Shape(face));
    auto* view = button->gameObject()->AddComponent<VColorButton>();
    // The sprites keep the order of the given names, so a caller that picks faces by number must
    // list them in that order. The disabled sprite is passed apart from the list and shifts no
    // position.
    view->Configure(button, button->GetComponent<engine::Image>(), Shape("disabled"), std::move(sprites));
    return view;
}

engine::Transform* ProgressUi::MakeRewardTiles(const std::string& name, engine::Transform* parent) {
    engine::Transform* container = SceneUi::Ui(name, parent)->transform();
    engine::GameObject* tile = SceneUi::Ui("Tile", container);
    auto* view = tile->AddComponent<ListItemCount>();
    view->SetIconImage(SceneUi::UiWith<engine::Image>("Icon", tile->transform()));
    view->SetBorderImage(SceneUi::UiWith<engine::Image>("Border", tile->transform()));
    view->SetCountText(SceneUi::UiWith<engine::Text>("Count", tile->transform()));
    tile->AddComponent<ListItemPresenter>();
    return container;
}

UIWithNotice* ProgressUi::MakeBadge(const std::string& name, engine::Transform* parent) {
    return SceneUi::MakeNoticeBadge(SceneUi::Ui(name, parent));
}
