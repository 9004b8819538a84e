#pragma once

#include <functional>
#include <string>
#include <vector>

#include "creatures/BuyException.h"
#include "creatures/VCraftElement.h"
#include "creatures/VTagFilterItem.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/ScrollRect.h"
#include "net/api/SubclassRecipes.h"
#include "rx/CompositeDisposable.h"
#include "ui/widgets/PendingAction.h"
#include "ui/text/VLocalizationText.h"

// The magic tower's scroll crafting window: the scroll recipes of the world configuration,
// narrowed by a tag filter, those the town allows first. A craft checks the price against
// the inventory, asks the server, and only on its success takes the price and adds the
// scroll, with sounds and a particle effect. One craft is in flight at most.
class CraftPresenter : public engine::MonoBehaviour {
public:
    static constexpr const char* WINDOW_SOUND = "KestromAudio / Window";
    static constexpr const char* SCROLL_CREATION_SOUND = "KestromAudio / ScrollCreation";
    static constexpr const char* PAY_MONEY_SOUND = "KestromAudio / PayMoney";
    static constexpr const char* ITEM_ICON_PREFIX = "item/";
    static constexpr const char* PARTICLES_GRID_PATH = "Canvas/Windows Container/Recipes Craft/Window/Items/Scroll Rect/View/Grid";
    static constexpr const char* PARTICLES_PLACE_NAME = "ListItemCountToggle";

    // The magic tower badge's "the recipes craftable now were seen", installed by the town;
    // none does nothing. Back to none at every singletons' reset.
    static void SetRecipesSeenAction(std::function<void()> action);

    // Whether the town allows the recipe, by the cached profile's building limits.
    static bool IsCraftAvailable(const SubclassRecipes& recipe);

    // Bound in the content: the tag filters, the only-craftable toggle, the help button.
    void OnClickFilterTagsHandle(VTagFilterItem* vFilter);
    void OnFilterToggleValueHandle(bool isOn);
    void OnClickTutorial();

    void UpdateFilterList();
    void UpdateViewCraftList();
    void BindRecipeView(VCraftElement& view, const SubclassRecipes& model);
    void OnCraftButtonClickHandle(int recipeIndex);

    const std::string& FilterItemTag() const { return _filterItemTag; }
    bool IsFilterOnlyCraftable() const { return _isFilterOnlyCraftable; }
    const std::vector<SubclassRecipes>& FilteredRecipes() const { return _filteredRecipes; }
    // The effect objects made since the window opened that still exist.
    std::vector<engine::GameObject*> CraftParticles() const;
    // Whether a craft request is waiting for its answer.
    bool IsCrafting() const { return _craft.IsPending(); }

    void Configure(VLocalizationText* title, engine::ScrollRect* craftListScroll, engine::GameObject* particleTemplate);
    void Visit(engine::Visitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    static void RecipesSeen();
    void FirstShow();
    void SendCraft(const SubclassRecipes& recipe);
    void OnCrafted(const SubclassRecipes& recipe);
    void PlayCraftEffect();
    void DestroyParticles();

    engine::Ref<VLocalizationText> _title;
    engine::Ref<engine::ScrollRect> _craftListScroll;
    engine::Ref<engine::GameObject> _particleTemplate;
    std::string _filterItemTag;
    // Copies: the world configuration may be replaced while the window is open.
    std::vector<SubclassRecipes> _filteredRecipes;
    bool _isFilterOnlyCraftable = false;
    std::vector<engine::Ref<engine::GameObject>> _craftParticles;
    rx::CompositeDisposable _subscriberForActionButton;
    rx::CompositeDisposable _subscriptions;
    bool _shown = false;
    PendingAction _craft;
};
