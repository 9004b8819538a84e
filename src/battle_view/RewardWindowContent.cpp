/*
 * Assembles the object tree of the result window and hands its parts to the VReward on the root by
 * field name, through FieldByName and SceneUi::Wire. Those name strings tie this code to VReward's
 * fields, so a field renamed there needs its string changed here too. Build keeps no state, and
 * each call makes a new tree under the given parent.
 */
#include "battle_view/RewardWindowContent.h"

#include <vector>

#include "battle_view/VReward.h"
#include "engine/content/FieldByName.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "ui/hints/UiElementWithHint.h"
#include "ui/items/ListItemCount.h"
#include "ui/items/ListItemPresenter.h"
#include "ui/windows/SceneUi.h"
#include "ui/windows/VWindowAnimation.h"
#include "ui/windows/WindowCloseButton.h"

VReward* RewardWindowContent::Build(engine::Transform* parent) {
    using engine::GameObject;
    GameObject* root = SceneUi::Ui("Reward", parent);
    root->AddComponent<VWindowAnimation>();
    auto* reward = root->AddComponent<VReward>();
    // The order is part of the data: index 0 holds the win title and index 1 the lose title.
    engine::FieldByName::Set(*reward, "_resultTitles",
                             std::vector<engine::Ref<GameObject>>{
                                 engine::Ref<GameObject>(SceneUi::Ui("Win Title", root->transform())),
                                 engine::Ref<GameObject>(SceneUi::Ui("Lose Title", root->transform()))});
    auto* scroll = SceneUi::UiWith<engine::ScrollRect>("Rewards", root->transform());
    auto* content = SceneUi::Ui("Content", scroll->transform())->GetComponent<engine::RectTransform>();
    scroll->SetContent(content);
    // A single tile goes under the scroll's content rather than under the scroll itself. Its icon,
    // border and count are children of the tile, handed over through setters and not by name.
    GameObject* tileObject = SceneUi::Ui("Reward", content->transform());
    auto* tile = tileObject->AddComponent<ListItemCount>();
    tile->SetIconImage(SceneUi::UiWith<engine::Image>("Icon", tileObject->transform()));
    tile->SetBorderImage(SceneUi::UiWith<engine::Image>("Border", tileObject->transform()));
    tile->SetCountText(SceneUi::UiWith<engine::Text>("Count", tileObject->transform()));
    tileObject->AddComponent<ListItemPresenter>();
    tileObject->AddComponent<UiElementWithHint>();
    SceneUi::Wire(*reward, "_rewardsScroll", scroll);
    SceneUi::Wire(*reward, "_gameHintText", SceneUi::UiWith<engine::Text>("Hint", root->transform()));
    SceneUi::Wire(*reward, "_text", SceneUi::UiWith<engine::Text>("Message", root->transform()));
    // The close button is not wired into the VReward; the WindowCloseButton component sits on the
    // button's own object.
    SceneUi::MakeButton("Close", root->transform())->gameObject()->AddComponent<WindowCloseButton>();
    return reward;
}
