#pragma once

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "ui/items/ListItem.h"

// One grade slot: the item tile, darkened and grey until the item is worn, with a status
// sprite saying whether it can be worn or crafted.
class ListItemWear : public engine::MonoBehaviour {
public:
    struct Parts {
        engine::Image* AvailableStatus = nullptr;
        engine::Image* Dark = nullptr;
        engine::GameObject* Notice = nullptr;
        std::shared_ptr<engine::Material> GrayscaleMaterial;
        engine::Button* Button = nullptr;
        ::ListItem* Tile = nullptr;
    };
    void Configure(const Parts& parts);

    // The tile on the same object, looked up at first use.
    ::ListItem* ItemSlot();
    engine::Button* Button() const { return _button.Get(); }
    void SetIsNotice(bool value);
    void SetIsDarknes(bool value);
    void SetAvailableStatusSprite(std::shared_ptr<engine::Sprite> sprite);
    void SetIsGrayscaled(bool value);

    bool IsDarknes() const { return _dark && _dark->gameObject()->activeSelf(); }
    bool IsGrayscaled() const { return _grayscaled; }
    // The status sprite shown, or null when the status image is hidden.
    std::shared_ptr<engine::Sprite> AvailableStatusSprite() const;

    void Visit(engine::Visitor& visitor) override;

private:
    engine::Ref<engine::Image> _availableStatus;
    engine::Ref<engine::Image> _dark;
    engine::Ref<engine::GameObject> _notice;
    std::shared_ptr<engine::Material> _grayscaleMaterial;
    engine::Ref<engine::Button> _button;
    engine::Ref<::ListItem> _listItem;
    // The icon's own material, kept while the grey one is on.
    std::shared_ptr<engine::Material> _iconMaterial;
    bool _grayscaled = false;
};
