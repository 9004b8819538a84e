#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/caches/WorldConfigCacheService.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "net/api/WorldConfigResponse.h"
#include "progress/ListMailItemToggle.h"
#include "progress/VDailyquestElement.h"
#include "progress/VExpander.h"
#include "progress/VOrderElement.h"
#include "progress/VOrderQuestDetailView.h"
#include "progress/VQuestDetailView.h"
#include "ui/ViewFields.h"
#include "ui/hooks/InterfaceIcons.h"
#include "ui/items/ItemHelper.h"
#include "ui/items/ListItemCount.h"
#include "ui/items/ListItemPresenter.h"
#include "ui/text/TextsStorage.h"
#include "ui/widgets/UIWithNotice.h"
#include "ui/widgets/VColorButton.h"

// The quests window's and the mailbox's parts as their scene content builds them. Each
// builder makes its object under `parent`; build under an inactive root and activate it
// when done, so every part wakes with its references set.
namespace progress_views {

using engine::GameObject;
using engine::Transform;
using ui_fixtures::SetField;

inline std::shared_ptr<engine::Sprite> SpriteNamed(const std::string& name) {
    return engine::Sprite::Create(name, {1, 1});
}

// Icons and borders arrive at once, each a sprite named after its path.
inline void UseInstantIcons() {
    InterfaceIcons::SetLoader(
        [](engine::Image* image, const std::string& icon) { image->SetSprite(SpriteNamed(icon)); });
    ItemHelper::SetSpriteLoader([](const std::string& path, std::function<void(ItemHelper::Sprite)> done) {
        done(SpriteNamed(path));
    });
}

// A world configuration that knows these items (rarity "rare").
inline void UseItems(const std::vector<std::string>& ids) {
    WorldConfigResponse config;
    for (const auto& id : ids) {
        SubclassConsumableItems item;
        item.Id = id;
        item.Rarity = "rare";
        config.ConsumableItems.push_back(item);
    }
    WorldConfigCacheService::Instance().SetCache(config);
}

inline std::string SpriteName(const engine::Image* image) {
    if (!image) return "";
    const auto& sprite = image->overrideSprite() ? image->overrideSprite() : image->sprite();
    return sprite ? sprite->name() : "";
}

inline engine::Text* MakeText(const char* name, Transform* parent) {
    return GameObject::Create(name, parent)->AddComponent<engine::Text>();
}

// A button with the faces "take", "map" and "building" (or as given).
inline VColorButton* MakeStateButton(Transform* parent,
                                     std::vector<std::string> faces = {"take", "map", "building"}) {
    GameObject* object = GameObject::Create("Action", parent);
    auto* button = object->AddComponent<engine::Button>();
    auto* image = object->AddComponent<engine::Image>();
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    for (const auto& face : faces) sprites.push_back(SpriteNamed(face));
    auto* view = object->AddComponent<VColorButton>();
    view->Configure(button, image, SpriteNamed("disabled"), sprites);
    return view;
}

// An item tile template under a container: the tile, its icon and its count.
inline Transform* MakeTileContainer(const char* name, Transform* parent) {
    GameObject* container = GameObject::Create(name, parent);
    GameObject* tile = GameObject::Create("Tile", container->transform());
    auto* count = tile->AddComponent<ListItemCount>();
    count->SetIconImage(GameObject::Create("Icon", tile->transform())->AddComponent<engine::Image>());
    count->SetCountText(MakeText("Count", tile->transform()));
    tile->AddComponent<ListItemPresenter>();
    return container->transform();
}

inline UIWithNotice* MakeBadge(const char* name, Transform* parent) {
    GameObject* object = GameObject::Create(name, parent);
    auto* badge = object->AddComponent<UIWithNotice>();
    badge->Configure(GameObject::Create("Mark", object->transform()), nullptr, true, nullptr);
    return badge;
}

inline engine::Slider* MakeSlider(Transform* parent) {
    GameObject* object = GameObject::Create("Slider", parent);
    auto* slider = object->AddComponent<engine::Slider>();
    GameObject* fill = GameObject::Create("Fill", object->transform());
    slider->SetFillRect(fill->AddComponent<engine::RectTransform>());
    return slider;
}

inline VDailyquestElement* MakeDailyRow(Transform* parent) {
    GameObject* row = GameObject::Create("DailyRow", parent);
    Transform* t = row->transform();
    auto* view = row->AddComponent<VDailyquestElement>();
    SetField(*view, "_emptyForm", GameObject::Create("Empty", t));
    SetField(*view, "_questForm", GameObject::Create("Quest", t));
    SetField(*view, "_completedMark", GameObject::Create("Done", t));
    SetField(*view, "_name", static_cast<engine::TextBase*>(MakeText("Name", t)));
    SetField(*view, "_description", static_cast<engine::TextBase*>(MakeText("Description", t)));
    SetField(*view, "_timeLeft", static_cast<engine::TextBase*>(MakeText("TimeLeft", t)));
    SetField(*view, "_progressText", static_cast<engine::TextBase*>(MakeText("Progress", t)));
    SetField(*view, "_progressSlider", MakeSlider(t));
    SetField(*view, "_rewardsContainer", MakeTileContainer("Rewards", t));
    SetField(*view, "_actionButton", MakeStateButton(t));
    SetField(*view, "_notice", MakeBadge("Badge", t));
    return view;
}

inline VOrderElement* MakeOrderRow(Transform* parent, engine::ToggleGroup* group = nullptr) {
    GameObject* row = GameObject::Create("OrderRow", parent);
    Transform* t = row->transform();
    auto* toggle = row->AddComponent<engine::Toggle>();
    if (group) toggle->SetGroup(group);
    auto* tile = row->AddComponent<ListItemToggle>();
    tile->SetToggle(toggle);
    auto* view = row->AddComponent<VOrderElement>();
    SetField(*view, "_completedMark", GameObject::Create("Done", t));
    SetField(*view, "_progressSlider", MakeSlider(t));
    SetField(*view, "_name", static_cast<engine::TextBase*>(MakeText("Name", t)));
    SetField(*view, "_progressText", static_cast<engine::TextBase*>(MakeText("Progress", t)));
    SetField(*view, "_itemToggle", tile);
    SetField(*view, "_background", GameObject::Create("Background", t)->AddComponent<engine::Image>());
    SetField(*view, "_completedBackground", SpriteNamed("completed_background"));
    SetField(*view, "_notice", MakeBadge("Badge", t));
    return view;
}

// A condition line: two texts in a holder.
inline Transform* MakeConditions(Transform* parent) {
    GameObject* container = GameObject::Create("Conditions", parent);
    GameObject* line = GameObject::Create("Line", container->transform());
    auto* texts = line->AddComponent<TextsStorage>();
    texts->SetTextFields({GameObject::Create("Desc", line->transform())->AddComponent<engine::RichText>(),
                          GameObject::Create("Value", line->transform())->AddComponent<engine::RichText>()});
    return container->transform();
}

template <class View>
View* MakeDetail(const char* name, Transform* parent) {
    GameObject* object = GameObject::Create(name, parent);
    Transform* t = object->transform();
    auto* view = object->AddComponent<View>();
    SetField(*view, "_conditionsContainer", MakeConditions(t));
    SetField(*view, "_description", static_cast<engine::TextBase*>(MakeText("Description", t)));
    SetField(*view, "_actionButton", MakeStateButton(t));
    SetField(*view, "_header", static_cast<engine::TextBase*>(MakeText("Header", t)));
    SetField(*view, "_rewardsContainer", MakeTileContainer("Rewards", t));
    if constexpr (std::is_same_v<View, VOrderQuestDetailView>) {
        GameObject* scroll = GameObject::Create("Scroll", t);
        auto* rect = scroll->AddComponent<engine::ScrollRect>();
        rect->SetContent(
            GameObject::Create("Content", scroll->transform())->AddComponent<engine::RectTransform>());
        SetField(*view, "_scrollView", rect);
        SetField(*view, "_noSelectPanel", GameObject::Create("NothingSelected", t));
    }
    return view;
}

// An expander over a container of `children` children.
inline VExpander* MakeExpander(Transform* parent, int children, int listCount, bool open = false) {
    GameObject* object = GameObject::Create("Expander", parent);
    Transform* t = object->transform();
    auto* toggle = object->AddComponent<engine::Toggle>();
    toggle->SetIsOnWithoutNotify(open);
    GameObject* container = GameObject::Create("Container", t);
    for (int i = 0; i < children; ++i)
        GameObject::Create(("Child" + std::to_string(i)).c_str(), container->transform());
    auto* view = object->AddComponent<VExpander>();
    SetField(*view, "_container", container->transform());
    SetField(*view, "_name", static_cast<engine::TextBase*>(MakeText("Name", t)));
    SetField(*view, "_arrow", GameObject::Create("Arrow", t)->AddComponent<engine::Image>());
    SetField(*view, "_toggle", toggle);
    SetField(*view, "_listCount", listCount);
    return view;
}

}  // namespace progress_views
