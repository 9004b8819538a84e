/*
 * Wires the window's close button to a two-step close across the item and recipe panels, and finds
 * the window animation on demand.
 */
#include "creatures/ItemsCraft.h"

#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"

// Only a found animation is remembered; after a failed lookup the next call searches again.
VWindowAnimation* ItemsCraft::AnimationWindow() {
    if (!_animationWindow) _animationWindow = GetComponent<VWindowAnimation>();
    return _animationWindow.Get();
}

// With the recipe panel open, the first press hides it and brings the recipe button back; the next
// press closes the window.
void ItemsCraft::CloseButtonHandle() {
    if (_recipeInfo && _recipeInfo->IsVisible()) {
        _recipeInfo->SetIsVisible(false);
        if (_itemInfo) _itemInfo->IsRecipeButtonVisible(true);
        return;
    }
    if (VWindowAnimation* animation = AnimationWindow()) animation->CloseHandle();
}

void ItemsCraft::Awake() {
    // The button has to be set before Awake runs, since Configure does not subscribe to it.
    if (!_closeButton) return;
    _closeButton->OnClickAsObservable()
        .Subscribe(engine::WhileAlive(this, [](ItemsCraft& me, rx::Unit) {
            me.CloseButtonHandle();
        }))
        .AddTo(*this);
}

void ItemsCraft::Configure(ItemInfo* itemInfo, RecipeInfo* recipeInfo, engine::Button* closeButton) {
    _itemInfo = itemInfo;
    _recipeInfo = recipeInfo;
    _closeButton = closeButton;
}

void ItemsCraft::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("ItemInfo", _itemInfo);
    visitor.Reference("RecipeInfo", _recipeInfo);
    visitor.Reference("CloseButton", _closeButton);
}
