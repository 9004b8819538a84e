#pragma once

#include "creatures/ItemInfo.h"
#include "creatures/RecipeInfo.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "ui/windows/VWindowAnimation.h"

// The grade-slot item window's view: its item and recipe panels and its close button, which
// first steps back from the recipe panel to the item panel and only then closes the window.
class ItemsCraft : public engine::MonoBehaviour {
public:
    ItemInfo* ItemInfoView() const { return _itemInfo.Get(); }
    RecipeInfo* RecipeInfoView() const { return _recipeInfo.Get(); }
    engine::Button* CloseButton() const { return _closeButton.Get(); }
    // The window's open and close animation on the same object, looked up once.
    VWindowAnimation* AnimationWindow();

    // The close button's action.
    void CloseButtonHandle();

    void Configure(ItemInfo* itemInfo, RecipeInfo* recipeInfo, engine::Button* closeButton);
    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;

private:
    engine::Ref<ItemInfo> _itemInfo;
    engine::Ref<RecipeInfo> _recipeInfo;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<VWindowAnimation> _animationWindow;
};
