/*
 * Records what a view writes to an item tile as plain strings, so that a test can compare them
 * without looking into widgets. The count also goes on to a real text component, while name, info
 * and icon path stay in the fields. The child parts exist so that a view can reach them through
 * IItemTile and switch them. Make builds the object tree that the three visibility queries walk,
 * so a tile has to come from it before they are called.
 */
#pragma once

#include <string>

#include "core/text/LocalizationService.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Visitor.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/items/IItemTile.h"
#include "ui/widgets/EngineHelper.h"

namespace ui_fixtures {

// An item tile that shows what it was given in plain fields, with real count, info and
// icon parts (the icon under its frame, the info under its block) whose visibility the
// tests read.
class FakeItemTile : public engine::MonoBehaviour, public IItemTile {
public:
    std::string itemId;  // the item last set up
    std::string icon;
    std::string name;
    std::string info;
    std::string count;  // as shown: plain or compact

    // Leaves the count as it was. The name is translated, but info keeps the bare key built from
    // the first tag: types {"wear", "part"} give "item_tag_wear", and no types give
    // "item_tag_all".
    void Setup(const SubclassConsumableItems& wcItem) override {
        itemId = wcItem.Id;
        icon = "item/" + wcItem.Id;
        name = LocalizationService::Instance().GetValue(wcItem.Name);
        info = "item_tag_" + (wcItem.Types.empty() ? std::string("all") : wcItem.Types.front());
    }
    // With an item, icon, name and info come from the item and the entry gives only its count.
    // Without one, the id is cleared and the entry's own text is translated as the name.
    void Setup(const SubclassChestDescription& chestInside, const SubclassConsumableItems* wcItem) override {
        if (wcItem) {
            Setup(*wcItem);
        } else {
            itemId.clear();
            icon = "item/unknown";
            name = LocalizationService::Instance().GetValue(chestInside.Text);
        }
        SetShownCount(EngineHelper::GetStringCompactCount(chestInside.Count));
    }
    void SetIcon(const std::string& iconPath) override { icon = iconPath; }
    void SetName(const std::string& value) override { name = value; }
    // Plain digits, unlike the chest overload, which shortens the count.
    void SetCount(int value) override { SetShownCount(std::to_string(value)); }

    engine::Image* IconImage() const override { return _icon.Get(); }
    engine::TextBase* CountText() const override { return _count.Get(); }
    engine::TextBase* InfoText() const override { return _info.Get(); }

    // A field added to this class has to be listed here too before a visitor can see it.
    void Visit(engine::Visitor& visitor) override {
        MonoBehaviour::Visit(visitor);
        visitor.Field("itemId", itemId);
        visitor.Field("icon", icon);
        visitor.Field("name", name);
        visitor.Field("info", info);
        visitor.Field("count", count);
        visitor.Reference("_icon", _icon);
        visitor.Reference("_count", _count);
        visitor.Reference("_info", _info);
    }

    // A tile with its parts: "IconFrame/Icon", "Count", "InfoBlock/Info".
    static FakeItemTile* Make(const std::string& name, engine::Transform* parent, bool withCount = true) {
        // The name given to Make goes to the game object; the tile's own name field stays empty
        // until a view fills it.
        engine::GameObject* object = engine::GameObject::Create(name, parent);
        object->AddComponent<engine::RectTransform>();
        auto* tile = object->AddComponent<FakeItemTile>();
        engine::GameObject* frame = engine::GameObject::Create("IconFrame", object->transform());
        tile->_icon = engine::GameObject::Create("Icon", frame->transform())->AddComponent<engine::Image>();
        // Without this part CountText has nothing to return, yet the count field still records
        // what was set.
        if (withCount)
            tile->_count =
                engine::GameObject::Create("Count", object->transform())->AddComponent<engine::Text>();
        engine::GameObject* block = engine::GameObject::Create("InfoBlock", object->transform());
        tile->_info = engine::GameObject::Create("Info", block->transform())->AddComponent<engine::Text>();
        return tile;
    }

    // Reads the parent's own flag, so switching the icon itself, or hiding the whole tile, does
    // not change the answer.
    bool IconFrameActive() const { return _icon->transform()->parent()->gameObject()->activeSelf(); }
    bool CountActive() const { return _count && _count->gameObject()->activeSelf(); }
    bool InfoBlockActive() const { return _info->transform()->parent()->gameObject()->activeSelf(); }

private:
    // The field takes its copy first, because the move below may leave shown empty.
    void SetShownCount(std::string shown) {
        count = shown;
        if (_count) _count->SetText(std::move(shown));
    }

    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::TextBase> _count;
    engine::Ref<engine::TextBase> _info;
};

}  // namespace ui_fixtures
