/*
 * Applies the visual states of one grid cell and remembers the sprites its arrows started with.
 * TalentsTree hides and resets each cell, then shows and paints those that hold a node. Since
 * cells are reused between fills, OwnArrowSprite has to be called before an arrow's sprite is
 * first replaced.
 */
#include "creatures/TalentNode.h"

#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"
#include "engine/render/Material.h"

void TalentNode::IsVisible(bool value) {
    if (!_canvasGroup) return;
    _canvasGroup->SetAlpha(value ? 1.0f : 0.0f);
    _canvasGroup->SetInteractable(value);
    _canvasGroup->SetBlocksRaycasts(value);
}

void TalentNode::IsGrayscaled(bool value) {
    // Without a tile or an icon image there is nothing to tint; a null material takes the
    // grayscale one off again.
    engine::Image* icon = _listItem ? _listItem->IconImage() : nullptr;
    if (icon) icon->SetMaterial(value ? _grayscaleMaterial : nullptr);
}

void TalentNode::IsDarknes(bool value) {
    if (_darkOverlay) _darkOverlay->SetActive(value);
}

engine::Image* TalentNode::Arrow(int index) const {
    // The lower bound matters in normal use: TalentsTree::DemandArrow gives -1 for a demand with
    // no matching arrow, and that value is passed straight in.
    if (index < 0 || index >= static_cast<int>(_arrows.size())) return nullptr;
    return _arrows[static_cast<std::size_t>(index)].Get();
}

void TalentNode::KeepOwnArrowSprites() {
    // The sprites are taken once only; a second pass would record sprites that a completed state
    // had already put on the arrows.
    if (_ownSpritesKept) return;
    _ownSpritesKept = true;
    _ownArrowSprites.clear();
    // A missing arrow still adds a null entry, so both lists keep the same indexes.
    for (const auto& arrow : _arrows) _ownArrowSprites.push_back(arrow ? arrow->sprite() : nullptr);
}

std::shared_ptr<engine::Sprite> TalentNode::OwnArrowSprite(int index) {
    KeepOwnArrowSprites();
    if (index < 0 || index >= static_cast<int>(_ownArrowSprites.size())) return nullptr;
    return _ownArrowSprites[static_cast<std::size_t>(index)];
}

void TalentNode::Configure(ListItem* listItem, engine::Toggle* toggle, engine::CanvasGroup* canvasGroup,
                           engine::GameObject* darkOverlay, std::shared_ptr<engine::Material> grayscale,
                           const std::array<engine::Image*, ARROW_COUNT>& arrows) {
    _listItem = listItem;
    _toggle = toggle;
    _canvasGroup = canvasGroup;
    _darkOverlay = darkOverlay;
    _grayscaleMaterial = std::move(grayscale);
    _arrows.clear();
    for (engine::Image* arrow : arrows) _arrows.emplace_back(arrow);
    // The arrows are new, so the sprites kept from the old ones must be taken again on the next
    // request.
    _ownSpritesKept = false;
}

void TalentNode::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("ListItem", _listItem);
    visitor.Reference("Toggle", _toggle);
    visitor.Reference("_canvasGroup", _canvasGroup);
    visitor.Reference("_darkOverlay", _darkOverlay);
    visitor.Field("_grayscaleMaterial", _grayscaleMaterial);
    visitor.References("Arrows", _arrows);
}
