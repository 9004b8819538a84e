/*
 * Runs the workshop window: a list of tiles for the buildings with an upgrade on offer, and a pane
 * with the details of the selected one. Setup builds the list and selects the first tile if none
 * is selected; a tile's change or an upgrade event then leads to UpdateDetailInfo, which draws the
 * pane and afterwards reports the shown bonuses as seen. Pressing the upgrade button raises
 * ActionUpgrade with the current offer, and the request itself is left to its subscribers.
 * Subscriptions sit in two sets, one for the list and one for the pane, as the pane's are replaced
 * with each redraw.
 */
#include "town/VEngineer.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "core/audio/AudioService.h"
#include "core/audio/InterfaceSound.h"
#include "core/caches/WorldConfigCacheService.h"
#include "core/text/CompositeFormat.h"
#include "core/text/LocalizationService.h"
#include "creatures/InventoryService.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "town/BuildingsService.h"
#include "town/EngineerNotificationService.h"
#include "ui/binding/CollectionInstantiator.h"
#include "ui/hooks/TutorialSplashes.h"
#include "ui/loading/VLoadingOverlay.h"

namespace {

// A "sum" or "max" value; anything else is outside what the server sends and counts 0.
std::int64_t Amount(const std::string& value) {
    std::int64_t amount = 0;
    // The whole string has to be a number: "12" gives 12, while "12.5", "+5", an empty string and
    // a value too large for 64 bits give 0.
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), amount);
    return error == std::errc() && end == value.data() + value.size() ? amount : 0;
}

bool Busy() {
    const VLoadingOverlay* overlay = VLoadingOverlay::Instance();
    return overlay && overlay->IsVisible();
}

}  // namespace

void VEngineer::Setup(const Buildings& buildings) {
    if (const auto* workshop = BuildingsService::Instance().Buildings().Find(BuildingsService::WORKSHOP_ID);
        workshop && *workshop && _title)
        _title->SetKeyLocalization((*workshop)->Name.Value());
    // Only the address is kept, so the caller's collection has to outlive the window's use of it.
    _buildings = &buildings;
    _disposablesBottomButtons.Clear();
    // The guard tells whether this window survived building the list; its members may be used
    // afterwards only if it did.
    const engine::AliveGuard alive(this);
    BuildBottomList();
    if (!alive) return;
    _disposablesBottomButtons.Add(BuildingsService::Instance().OnChangeUpgradeBuildings().Add(
        engine::WhileAlive(this, &VEngineer::UpgradesChanged)));
    const bool selected = std::any_of(_bottomButtons.begin(), _bottomButtons.end(),
                                      [](const auto& tile) { return tile && tile->IsSelected(); });
    // Done after the tiles are followed, so that a change raised by it reaches TileChanged and
    // fills the pane.
    if (!selected && !_bottomButtons.empty() && _bottomButtons.front())
        _bottomButtons.front()->SetIsSelected(true);
}

std::vector<std::shared_ptr<MBuilding>> VEngineer::Offered() const {
    std::vector<std::shared_ptr<MBuilding>> models;
    if (!_buildings) return models;
    for (const auto& [id, model] : *_buildings)
        if (model && model->Upgrades.Value()) models.push_back(model);
    return models;
}

void VEngineer::BuildBottomList() {
    RefreshBottomList();
    // Tiles are followed once, by the building they show at the time of the change, so a
    // tile that a later refresh adds or rebinds reacts as well.
    for (const auto& tile : _bottomButtons) {
        if (!tile || std::find(_followedTiles.begin(), _followedTiles.end(), tile) != _followedTiles.end())
            continue;
        _followedTiles.push_back(tile);
        _disposablesBottomButtons.Add(tile->OnValueChanged().Add(
            engine::WhileAlive(this, [element = tile](VEngineer& me, ListItemToggle*) {
                if (element && element->IsSelected()) me.TileChanged(*element);
            })));
    }
}

void VEngineer::RefreshBottomList() {
    _bottomButtons.clear();
    if (!_content) return;
    const std::vector<std::shared_ptr<MBuilding>> models = Offered();
    const std::vector<VBuildingElement*> tiles =
        CollectionInstantiator<>::Update<VBuildingElement>(*_content, models);
    // Relies on Update returning the tiles in the order of the models, one for one, since both are
    // read by the same index.
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        _bottomButtons.emplace_back(tiles[i]);
        UpdateBottomButton(*tiles[i], *models[i]);
    }
}

void VEngineer::UpgradesChanged() {
    const engine::AliveGuard alive(this);
    BuildBottomList();
    if (!alive) return;
    for (const auto& tile : _bottomButtons) {
        if (!tile || !tile->IsSelected()) continue;
        if (const std::shared_ptr<MBuilding> model = ModelOf(*tile)) {
            UpdateDetailInfo(*tile, model);
            if (alive && tile) UpdateBottomButton(*tile, *model);
        }
        return;
    }
}

void VEngineer::TileChanged(VBuildingElement& tile) {
    if (const std::shared_ptr<MBuilding> model = ModelOf(tile)) UpdateDetailInfo(tile, model);
}

std::shared_ptr<MBuilding> VEngineer::ModelOf(const VBuildingElement& tile) const {
    if (!_buildings) return nullptr;
    const std::shared_ptr<MBuilding>* model = _buildings->Find(tile.BuildingId());
    return model ? *model : nullptr;
}

void VEngineer::UpdateBottomButton(VBuildingElement& tile, const MBuilding& model) {
    tile.SetIconAndLevel(model.Id, model.Level.Value());
    tile.SetNotificationState(EngineerNotificationService::Instance().GetAssessmentForBuilding(model.Id));
}

void VEngineer::UpdateDetailInfo(VBuildingElement& tile, const std::shared_ptr<MBuilding>& model) {
    // Reporting bonuses as seen may reach code that removes the tile, hence the reference tested
    // before the last update.
    const engine::Ref<VBuildingElement> tileRef(&tile);
    // Order matters: the pane reads the New state for its marks, then SeeNewBonuses may change
    // that state, and the tile's badge is read again at the end.
    const std::vector<ViewedBonus> viewed = SetupDetailInfo(tile, model);
    EngineerNotificationService& notices = EngineerNotificationService::Instance();
    for (const auto& [buildingId, bonusId, level] : viewed) notices.SeeNewBonuses(buildingId, bonusId, level);
    if (tileRef) UpdateBottomButton(*tileRef, *model);
}

std::vector<VEngineer::ViewedBonus> VEngineer::SetupDetailInfo(VBuildingElement&,
                                                               const std::shared_ptr<MBuilding>& model) {
    std::vector<ViewedBonus> viewed;
    // Drops the previous building's price watch and button press; left in place, one press would
    // raise ActionUpgrade for both buildings.
    _disposablesInfo.Clear();
    const int level = model->Level.Value();
    const auto& bonuses = WorldConfigCacheService::Instance().Cache().BuildingBonuses;

    // Bonuses above the building's level stand alone, those reached are grouped by Id. At level 3,
    // one bonus with entries at levels 1, 2 and 5 gives a group of 1 and 2 and a coming line for
    // 5.
    std::vector<const SubclassBuildingBonuses*> coming;
    // The pointers refer to the cached configuration, so they are not kept beyond this call.
    std::vector<std::vector<const SubclassBuildingBonuses*>> groups;
    for (const SubclassBuildingBonuses& bonus : bonuses) {
        if (bonus.BuildingId != model->Id) continue;
        if (bonus.Level > level) {
            coming.push_back(&bonus);
            continue;
        }
        const auto group = std::find_if(groups.begin(), groups.end(),
                                        [&](const auto& entries) { return entries.front()->Id == bonus.Id; });
        if (group == groups.end())
            groups.push_back({&bonus});
        else
            group->push_back(&bonus);
    }
    if (_featureBonuses) {
        CollectionInstantiator<>::Update<VBonusElement>(
            *_featureBonuses, coming, [](VBonusElement* element, const SubclassBuildingBonuses* bonus) {
                FillComing(*element, *bonus);
            });
        ShowHeading(_featureBonuses.Get(), !coming.empty());
    }
    // With no container here the returned list stays empty, so nothing is marked as seen.
    if (_currentBonuses) {
        // The state belongs to the building, so all of its current lines get the same mark.
        const bool isNew = EngineerNotificationService::Instance().GetAssessmentForBuilding(model->Id) ==
                           NotificationState::New;
        CollectionInstantiator<>::Update<VBonusElement>(
            *_currentBonuses, groups,
            [this, isNew, &viewed](VBonusElement* element,
                                   const std::vector<const SubclassBuildingBonuses*>& group) {
                FillCurrent(*element, group, isNew, viewed);
            });
        ShowHeading(_currentBonuses.Get(), !groups.empty());
    }

    VBuildingElement::LoadIcon(_buildingIcon.Get(), VBuildingElement::IconName(model->Id, level));
    const std::shared_ptr<const SubclassTownUpgrades> offer = model->Upgrades.Value();
    if (_buildingName && offer) _buildingName->SetText(LocalizationService::Instance().GetValue(offer->Name));

    const auto show = [](engine::Component* part, bool shown) {
        if (part) part->gameObject()->SetActive(shown);
    };
    // The bonuses drawn above still count as seen when there is nothing to upgrade, hence the
    // returned list.
    if (!offer || !offer->BuildingUpgrade) {
        show(_disableActionInfo.Get(), false);
        show(_upgradeButton.Get(), false);
        return viewed;
    }
    const SubclassBuildingUpgrade& upgrade = *offer->BuildingUpgrade;
    const SubclassSpend price = upgrade.Spend.empty() ? SubclassSpend{} : upgrade.Spend.front();
    if (_currencyItem && !upgrade.Spend.empty()) _currencyItem->Setup(price);

    if (upgrade.UpgradeAvailable) {
        show(_disableActionInfo.Get(), false);
        show(_upgradeButton.Get(), true);
        if (!_upgradeButton) return viewed;
        // Concerns only the button's look: with a price of 100, holding 99 passes false and
        // holding 100 passes true. The press subscription below has no price test of its own, so
        // ActionUpgrade's subscribers must not assume enough is held.
        _disposablesInfo.Add(InventoryService::Instance().ObserveItem(
            price.Id, engine::WhileAlive(this, [count = price.Count](VEngineer& me, int held) {
                if (me._upgradeButton) me._upgradeButton->SetInteractableVisually(held >= count);
            })));
        // Every press while a request is busy is dropped, not only those before the first
        // idle one: a press during a running upgrade would send it again.
        const std::shared_ptr<MBuilding> building = model;
        _disposablesInfo.Add(_upgradeButton->OnClickAsObservable()
                                 .Where([](rx::Unit) { return !Busy(); })
                                 .Subscribe(engine::WhileAlive(this, [building](VEngineer& me, rx::Unit) {
                                     // The offer is read at the press, not when the pane was
                                     // drawn, and nothing is raised once it is gone.
                                     if (const auto current = building->Upgrades.Value())
                                         me.ActionUpgrade.Raise(*current);
                                 })));
        return viewed;
    }
    show(_upgradeButton.Get(), false);
    if (_disableActionInfo) {
        const auto& checks = upgrade.UpgradeConditionCheck;
        // Checks and conditions are parallel lists: with true, false, false the text comes from
        // the condition at index 1. They may differ in length, so the index is tested too.
        const auto unmet = std::find(checks.begin(), checks.end(), false);
        const auto index = static_cast<std::size_t>(unmet - checks.begin());
        // Without an unmet condition there is no reason to give: the text stays empty.
        _disableActionInfo->SetText(
            unmet != checks.end() && index < upgrade.UpgradeCondition.size()
                ? LocalizationService::Instance().GetDescription(upgrade.UpgradeCondition[index])
                : std::string());
        show(_disableActionInfo.Get(), true);
    }
    return viewed;
}

void VEngineer::FillComing(VBonusElement& element, const SubclassBuildingBonuses& bonus) {
    element.SetName(LocalizationService::Instance().GetDescriptions(bonus.Description));
    element.SetLevel(bonus.Level);
    element.SetBonusEnable(bonus.ShowValue);
    // The configured text is shown as it is, so "sum" with "5" reads "+5" and "max" with "5" reads
    // "5".
    if (bonus.ShowValue) element.SetBonus(bonus.Type == "sum" ? "+" + bonus.Value : bonus.Value);
}

void VEngineer::FillCurrent(VBonusElement& element, const std::vector<const SubclassBuildingBonuses*>& group,
                            bool isNew, std::vector<ViewedBonus>& viewed) {
    // The group must not be empty. Its first entry gives the type for all, and the description
    // unless "max" picks another.
    const SubclassBuildingBonuses* shown = group.front();
    element.SetBonusEnable(shown->ShowValue);
    std::int64_t amount = 0;
    int highest = shown->Level;
    for (const auto* entry : group) highest = std::max(highest, entry->Level);
    // A sum of "5", "10" and "20" shows "+35"; a maximum of the same values shows "20".
    if (shown->Type == "sum") {
        if (shown->ShowValue)
            for (const auto* entry : group) amount += Amount(entry->Value);
    } else if (shown->Type == "max") {
        // The description comes from the highest level reached, while the number is the largest
        // value, wherever that stands. The search cannot fail, since highest was taken from this
        // group.
        shown = *std::find_if(group.begin(), group.end(),
                              [highest](const auto* entry) { return entry->Level == highest; });
        if (group.front()->ShowValue)
            for (const auto* entry : group) amount = std::max(amount, Amount(entry->Value));
    } else if (shown->Type != "enable") {
        engine::Debug::LogWarning(CompositeFormat::Format(UNKNOWN_BONUS_TYPE_WARNING, {shown->Type}));
    }
    if (shown->ShowValue) element.SetBonus((shown->Type == "sum" ? "+" : "") + std::to_string(amount));
    element.SetName(LocalizationService::Instance().GetDescriptions(shown->Description));
    element.SetNews(isNew);
    // Every level reached counts as seen: the group shows them all at once, also where the
    // line itself names a lower one.
    viewed.emplace_back(shown->BuildingId, shown->Id, std::to_string(highest));
}

void VEngineer::ShowHeading(engine::Transform* container, bool shown) {
    engine::Transform* parent = container->parent();
    const int index = container->GetSiblingIndex();
    // The heading is the sibling right before the container: at index 2 it is child 1, and a
    // container at index 0 has none. Moving either in the hierarchy breaks this link.
    if (parent && index > 0) parent->GetChild(index - 1)->gameObject()->SetActive(shown);
}

void VEngineer::OnClickTuttorial() {
    TutorialSplashes::Show();
}

void VEngineer::OnEnable() {
    InterfaceSound::Play(AudioService::SOUND_WINDOW);
}

void VEngineer::OnDestroy() {
    // Elsewhere the sets are cleared to be filled again; here they end for good, together with the
    // subscribers of ActionUpgrade.
    _disposablesInfo.Dispose();
    _disposablesBottomButtons.Dispose();
    ActionUpgrade.Clear();
}

void VEngineer::Configure(engine::Transform* content, VLocalizationText* title,
                          engine::Transform* currentBonuses, engine::Transform* featureBonuses,
                          engine::Image* buildingIcon, engine::Text* buildingName,
                          engine::Text* disableActionInfo, VCurrencyItem* currencyItem,
                          VColorButton* upgradeButton) {
    // Any part may be null, as the code using it tests it first. Storing draws nothing; that waits
    // for the next Setup or update.
    _content = content;
    _title = title;
    _currentBonuses = currentBonuses;
    _featureBonuses = featureBonuses;
    _buildingIcon = buildingIcon;
    _buildingName = buildingName;
    _disableActionInfo = disableActionInfo;
    _currencyItem = currencyItem;
    _upgradeButton = upgradeButton;
}

void VEngineer::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    // The building collection and the tiles are not passed on, so Setup has to supply them again.
    visitor.Reference("_content", _content);
    visitor.Reference("_title", _title);
    visitor.Reference("_currentBonuses", _currentBonuses);
    visitor.Reference("_featureBonuses", _featureBonuses);
    visitor.Reference("_buildingIcon", _buildingIcon);
    visitor.Reference("_buildingName", _buildingName);
    visitor.Reference("_disableActionInfo", _disableActionInfo);
    visitor.Reference("_currencyItem", _currencyItem);
    visitor.Reference("_upgradeButton", _upgradeButton);
}
