#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "ui/items/ListItem.h"

namespace engine {
class Material;
class Sprite;
}  // namespace engine

// One cell of a talent branch grid: the talent's icon tile, its selection toggle and the
// four arrows that point at the nodes it depends on.
class TalentNode : public engine::MonoBehaviour {
public:
    static constexpr int LEFT_ARROW = 0;
    static constexpr int RIGHT_ARROW = 1;
    static constexpr int BOTTOM_ARROW = 2;
    static constexpr int BOTTOM_DOUBLE_ARROW = 3;
    static constexpr int ARROW_COUNT = 4;

    // Shown and tappable, or transparent and ignoring taps; the cell keeps its grid place.
    void IsVisible(bool value);
    void IsGrayscaled(bool value);
    void IsDarknes(bool value);

    ListItem* GetListItem() const { return _listItem.Get(); }
    engine::Toggle* Toggle() const { return _toggle.Get(); }
    // Null for an arrow the cell does not have.
    engine::Image* Arrow(int index) const;
    // The sprite the arrow image had in the content, before any state changed it.
    std::shared_ptr<engine::Sprite> OwnArrowSprite(int index);

    void Configure(ListItem* listItem, engine::Toggle* toggle, engine::CanvasGroup* canvasGroup,
                   engine::GameObject* darkOverlay, std::shared_ptr<engine::Material> grayscale,
                   const std::array<engine::Image*, ARROW_COUNT>& arrows);

    void Visit(engine::Visitor& visitor) override;

private:
    void KeepOwnArrowSprites();

    engine::Ref<ListItem> _listItem;
    engine::Ref<engine::Toggle> _toggle;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::GameObject> _darkOverlay;
    std::shared_ptr<engine::Material> _grayscaleMaterial;
    std::vector<engine::Ref<engine::Image>> _arrows;
    // Taken on the first state change, so a reused cell can go back to them.
    std::vector<std::shared_ptr<engine::Sprite>> _ownArrowSprites;
    bool _ownSpritesKept = false;
};
