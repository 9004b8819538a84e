/*
 * Keeps a filtered copy of the scroll recipes, draws it as list elements and carries a craft from
 * the button press to the inventory change. A filter change rebuilds the copy and then the view,
 * while an inventory change redraws the view alone, so rows do not jump under the player's finger.
 * A button reports its element's sibling index, which is why the copy and the drawn rows must stay
 * in the same order. A craft passes the price check, then the request guarded by _craft, then the
 * local bookkeeping.
 */
#include "creatures/CraftPresenter.h"

#include <algorithm>

#include "core/audio/InterfaceSound.h"
#include "core/caches/WorldConfigCacheService.h"
#include "core/profile/ProfileService.h"
#include "core/text/LocalizationService.h"
#include "creatures/InventoryService.h"
#include "creatures/ShortfallWarning.h"
#include "engine/core/Singletons.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "net/api/BaseResponse.h"
#include "net/api/ServerRequest.h"
#include "town/BuildingsService.h"
#include "ui/binding/CollectionInstantiator.h"
#include "ui/dialogs/ServerRequestChain.h"
#include "ui/hooks/TutorialSplashes.h"
#include "ui/loading/VLoadingOverlay.h"
#include "ui/windows/VWindowAnimation.h"

namespace {

struct CraftHooks {
    std::function<void()> recipesSeen;
};

std::string Localized(const std::string& key) {
    return LocalizationService::Instance().GetValue(key);
}

// Only the first reward counts as the product. The pointer leads into the recipe, so it must not
// outlive it.
const SubclassReward* Product(const SubclassRecipes& recipe) {
    return recipe.Reward.empty() ? nullptr : &recipe.Reward.front();
}

// A recipe without a reward, or whose product has no item template, matches no tag; it is listed
// only while the filter tag is empty.
bool HasTag(const SubclassRecipes& recipe, const std::string& tag) {
    const SubclassReward* product = Product(recipe);
    const SubclassConsumableItems* item = product ? InventoryService::FindTemplate(product->Id) : nullptr;
    return item && std::find(item->Types.begin(), item->Types.end(), tag) != item->Types.end();
}

}  // namespace

void CraftPresenter::SetRecipesSeenAction(std::function<void()> action) {
    engine::ResettableState<CraftHooks>().recipesSeen = std::move(action);
}

void CraftPresenter::RecipesSeen() {
    // Called through a copy, so an action that installs another one does not replace the function
    // while it is running.
    const std::function<void()> action = engine::ResettableState<CraftHooks>().recipesSeen;
    if (action) action();
}

// With no cached profile the town is asked with default-constructed building limits.
bool CraftPresenter::IsCraftAvailable(const SubclassRecipes& recipe) {
    const auto& profile = ProfileService::Instance().ProfileCache;
    return BuildingsService::Instance().IsCraftAvailable(recipe,
                                                         profile ? profile->BuildingLimits : SubclassBuildingLimits{});
}

void CraftPresenter::OnEnable() {
    InterfaceSound::Play(WINDOW_SOUND);
    const engine::AliveGuard alive(this);
    UpdateFilterList();
    // Filling the list may run code that destroys the window, so the guard is tested before _shown
    // is read.
    if (!alive || _shown) return;
    FirstShow();
}

void CraftPresenter::FirstShow() {
    // Set before the subscriptions are made, so enabling the window again cannot add them twice;
    // later enables only play the sound and refresh the list.
    _shown = true;
    BuildingsService::Building tower;
    if (_title && BuildingsService::Instance().Buildings().TryGetValue(BuildingsService::MAGIC_TOWER_ID, tower) &&
        tower)
        _title->SetKeyLocalization(tower->Name.Value());
    const engine::AliveGuard alive(this);
    // Counts and button looks follow the inventory; the order stays until the next filter.
    _subscriptions.Add(InventoryService::Instance().OnChanged().Add(
        engine::WhileAlive(this, &CraftPresenter::UpdateViewCraftList)));
    // The installed action is outside code that may end the window, hence the test before the next
    // member is used.
    RecipesSeen();
    if (!alive) return;
    if (auto* animation = GetComponent<VWindowAnimation>()) {
        // Reported a second time at the close, so recipes that became craftable while the window
        // was open count as seen too.
        _subscriptions.Add(animation->OnClosed().Add(engine::WhileAlive(this, [](CraftPresenter& me) {
            me.DestroyParticles();
            RecipesSeen();
        })));
    }
}

void CraftPresenter::DestroyParticles() {
    // The list is taken over and emptied before the first object is destroyed, so code run by a
    // destruction does not meet a half-cleared list.
    const std::vector<engine::Ref<engine::GameObject>> particles = std::move(_craftParticles);
    _craftParticles.clear();
    for (const auto& particle : particles)
        if (particle) engine::Object::Destroy(particle.Get());
}

std::vector<engine::GameObject*> CraftPresenter::CraftParticles() const {
    std::vector<engine::GameObject*> alive;
    for (const auto& particle : _craftParticles)
        if (particle) alive.push_back(particle.Get());
    return alive;
}

void CraftPresenter::OnClickFilterTagsHandle(VTagFilterItem* vFilter) {
    // Switching tags in a group also notifies the filter that went off; ignoring unchecked ones
    // leaves one rebuild, with the new tag.
    if (!vFilter || !vFilter->IsChecked()) return;
    _filterItemTag = vFilter->ItemTag();
    UpdateFilterList();
}

void CraftPresenter::OnFilterToggleValueHandle(bool isOn) {
    _isFilterOnlyCraftable = isOn;
    UpdateFilterList();
}

void CraftPresenter::OnClickTutorial() {
    TutorialSplashes::Show();
}

void CraftPresenter::UpdateFilterList() {
    std::vector<SubclassRecipes> kept;
    for (const SubclassRecipes* recipe : WorldConfigCacheService::Instance().ScrollRecipes()) {
        if (!recipe) continue;
        if (!_filterItemTag.empty() && !HasTag(*recipe, _filterItemTag)) continue;
        // Only what can be crafted right now: allowed by the town and its price held.
        if (_isFilterOnlyCraftable && !(IsCraftAvailable(*recipe) && InventoryService::Instance().CheckRecipe(recipe)))
            continue;
        kept.push_back(*recipe);
    }
    // Stable, so the configured order survives inside both groups: A locked, B allowed, C locked,
    // D allowed becomes B, D, A, C.
    std::stable_partition(kept.begin(), kept.end(), [](const SubclassRecipes& r) { return IsCraftAvailable(r); });
    _filteredRecipes = std::move(kept);
    UpdateViewCraftList();
}

void CraftPresenter::UpdateViewCraftList() {
    // The old button subscriptions go first, otherwise an element bound again would handle one
    // press twice. Clear leaves the composite usable for the new ones, which Dispose would not.
    _subscriberForActionButton.Clear();
    engine::Transform* content =
        _craftListScroll && _craftListScroll->content() ? _craftListScroll->content()->transform() : nullptr;
    if (!content) return;
    // The update walks its own copy, so a rebuild of _filteredRecipes set off during binding
    // cannot invalidate the elements being read.
    const std::vector<SubclassRecipes> recipes = _filteredRecipes;
    CollectionInstantiator<>::Update<VCraftElement>(
        *content, recipes,
        engine::WhileAlive(this, [](CraftPresenter& me, VCraftElement* view, const SubclassRecipes& model) {
            me.BindRecipeView(*view, model);
        }));
}

void CraftPresenter::BindRecipeView(VCraftElement& view, const SubclassRecipes& model) {
    const InventoryService& inventory = InventoryService::Instance();
    const SubclassReward* product = Product(model);
    const SubclassConsumableItems* item = product ? InventoryService::FindTemplate(product->Id) : nullptr;
    if (product) view.Icon(ITEM_ICON_PREFIX + product->Id);
    view.Name(item ? Localized(item->Name) : std::string());
    if (!model.Spend.empty()) view.Price(model.Spend.front());
    const bool available = IsCraftAvailable(model);
    view.SetIsAvailable(available);
    if (available && product) view.Count(inventory.GetCountItem(product->Id));
    view.Description(item ? Localized(item->Description) : std::string());
    // Mana is looked up in the scroll configuration by the product's id; a product not found there
    // shows 0.
    int mana = 0;
    if (product)
        for (const SubclassScrolls& scroll : WorldConfigCacheService::Instance().Cache().Scrolls)
            if (scroll.Id == product->Id) {
                mana = scroll.Mana;
                break;
            }
    view.Mana(mana);

    VColorButton* button = view.ActionButton();
    if (!button) return;
    // The look follows the first price entry only: with 5 asked, 4 held looks disabled and 5 held
    // looks enabled, and a recipe without a price looks enabled. The press is subscribed in both
    // cases, and TryToBuy is given the whole price.
    const bool canPay = model.Spend.empty() ||
                        inventory.GetCountItem(model.Spend.front().Id) >= model.Spend.front().Count;
    button->SetInteractableVisually(canPay);
    engine::Ref<VCraftElement> element(&view);
    _subscriberForActionButton.Add(button->OnClickAsObservable().Subscribe(
        engine::WhileAlive(this, [element](CraftPresenter& me, rx::Unit) {
            // The place is read at the press, not at binding, and is used directly as an index
            // into _filteredRecipes, so the list content must hold no other children before the
            // rows.
            if (element) me.OnCraftButtonClickHandle(element->transform()->GetSiblingIndex());
        })));
}

void CraftPresenter::OnCraftButtonClickHandle(int recipeIndex) {
    if (VLoadingOverlay* overlay = VLoadingOverlay::Instance(); overlay && overlay->IsVisible()) return;
    // Without an overlay in the scene the guard still holds: one craft at a time.
    if (_craft.IsPending()) return;
    // With three recipes, indexes 0 to 2 go on, while -1 or 3 ends the press without a craft.
    if (recipeIndex < 0 || recipeIndex >= static_cast<int>(_filteredRecipes.size())) return;
    // Copied, because the list may be rebuilt before the answer arrives and the recipe paid for
    // must be the one that was pressed.
    const SubclassRecipes recipe = _filteredRecipes[static_cast<std::size_t>(recipeIndex)];
    InventoryService::Instance().TryToBuy(recipe.Spend).Subscribe(
        engine::WhileAlive(this, [recipe](CraftPresenter& me, rx::Unit) {
            me.SendCraft(recipe);
        }),
        [](std::exception_ptr error) {
            // The error is rethrown to tell its type: a shortfall of the price gets its own
            // warning, anything else the general failure window.
            try {
                std::rethrow_exception(error);
            } catch (const BuyException& shortfall) {
                ShortfallWarning::Show(shortfall);
            } catch (...) {
                ServerRequestChain::ShowFailure(std::current_exception());
            }
        });
}

void CraftPresenter::SendCraft(const SubclassRecipes& recipe) {
    // Claims the single craft slot; an empty handle means it is taken. The earlier IsPending test
    // is not enough, since two presses could both pass it before either price check has answered.
    const rx::Disposable end = _craft.TryStart();
    if (end.IsEmpty()) return;
    const std::string id = recipe.Id;
    ServerRequestChain::Run<BaseResponse>(
        [end, id]() -> rx::Observable<BaseResponse> {
            rx::Observable<BaseResponse> request;
            try {
                request = ServerRequest::ProfileItemsCraftItem(id);
            } catch (...) {
                // Finally is not attached yet when making the request throws, so the slot is freed
                // by hand; otherwise IsPending would stay true and block later crafts.
                end.Dispose();
                throw;
            }
            return request.Finally([end] { end.Dispose(); });
        },
        *this,
        engine::WhileAlive(this, [recipe](CraftPresenter& me, const BaseResponse&) {
            me.OnCrafted(recipe);
        }));
}

void CraftPresenter::OnCrafted(const SubclassRecipes& recipe) {
    const engine::AliveGuard alive(this);
    InterfaceSound::Play(SCROLL_CREATION_SOUND);
    InterfaceSound::Play(PAY_MONEY_SOUND);
    if (!alive) return;
    PlayCraftEffect();
    // The price goes off and the scroll is added before the list is filtered again, so the
    // only-craftable filter judges the final amounts. Redraws set off by the inventory in between
    // keep the old order.
    InventoryService::Instance().SubSpendItems(recipe.Spend);
    InventoryService::Instance().AddRewardItems(recipe.Reward);
    if (alive) UpdateFilterList();
}

// Puts one effect on the first switched-on toggle under the grid. A missing grid, template or
// place ends the method quietly, and the craft's bookkeeping goes on.
void CraftPresenter::PlayCraftEffect() {
    engine::GameObject* grid = engine::GameObject::Find(PARTICLES_GRID_PATH);
    if (!grid || !_particleTemplate) return;
    for (engine::Toggle* toggle : grid->GetComponentsInChildren<engine::Toggle>(false)) {
        if (!toggle->isOn()) continue;
        engine::Transform* place = toggle->transform()->Find(PARTICLES_PLACE_NAME);
        if (!place) return;
        engine::GameObject* particle = engine::Object::Instantiate(_particleTemplate.Get(), place);
        // As the last sibling the effect is drawn over the other children of its place; position
        // and scale are then reset relative to that place.
        particle->transform()->SetAsLastSibling();
        particle->transform()->SetLocalPosition(engine::Vector3::zero);
        particle->transform()->SetLocalScale(engine::Vector3::one);
        _craftParticles.emplace_back(particle);
        return;
    }
}

void CraftPresenter::OnDestroy() {
    // Disposed rather than cleared: a subscription added after this point ends at once.
    _subscriberForActionButton.Dispose();
    _subscriptions.Dispose();
}

void CraftPresenter::Configure(VLocalizationText* title, engine::ScrollRect* craftListScroll,
                               engine::GameObject* particleTemplate) {
    _title = title;
    _craftListScroll = craftListScroll;
    _particleTemplate = particleTemplate;
}

void CraftPresenter::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("title", _title);
    visitor.Reference("craftListScroll", _craftListScroll);
    visitor.Reference("ParticleTemplate", _particleTemplate);
    // The filter choice is visited with the references, but the recipe list is not, as OnEnable
    // rebuilds it from this choice.
    visitor.Field("filterItemTag", _filterItemTag);
    visitor.Field("IsFilterOnlyCraftable", _isFilterOnlyCraftable);
}
