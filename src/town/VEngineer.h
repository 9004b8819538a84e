#pragma once

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "net/api/SubclassBuildingBonuses.h"
#include "net/api/SubclassTownUpgrades.h"
#include "rx/CompositeDisposable.h"
#include "rx/Event.h"
#include "rx/ReactiveDictionary.h"
#include "town/MBuilding.h"
#include "town/VBonusElement.h"
#include "town/VBuildingElement.h"
#include "ui/currency/VCurrencyItem.h"
#include "ui/text/VLocalizationText.h"
#include "ui/widgets/VColorButton.h"

// The workshop window's view: a bottom tile per building with an upgrade offer, and the
// selected building's detail (its bonuses now and to come, icon, name, and the price with
// the upgrade button or the first unmet condition). Showing a building's current bonuses
// marks them seen for the workshop badge. It refreshes itself on every new upgrade view.
class VEngineer : public engine::MonoBehaviour {
public:
    using Buildings = rx::ReactiveDictionary<std::string, std::shared_ptr<MBuilding>>;
    // A bonus line shown: building id, bonus id, level in decimal.
    using ViewedBonus = std::tuple<std::string, std::string, std::string>;

    static constexpr const char* UNKNOWN_BONUS_TYPE_WARNING = "unknown bonus type: {0}";

    // Raised by a press of the upgrade button with the selected building's current offer;
    // presses while a request is busy never reach it.
    rx::Event<const SubclassTownUpgrades&> ActionUpgrade;

    // Once, by the controller.
    void Setup(const Buildings& buildings);
    void OnClickTuttorial();

    void UpdateBottomButton(VBuildingElement& tile, const MBuilding& model);
    void UpdateDetailInfo(VBuildingElement& tile, const std::shared_ptr<MBuilding>& model);
    std::vector<ViewedBonus> SetupDetailInfo(VBuildingElement& tile, const std::shared_ptr<MBuilding>& model);

    const std::vector<engine::Ref<VBuildingElement>>& BottomButtons() const { return _bottomButtons; }
    VColorButton* UpgradeButton() const { return _upgradeButton.Get(); }

    void Configure(engine::Transform* content, VLocalizationText* title, engine::Transform* currentBonuses,
                   engine::Transform* featureBonuses, engine::Image* buildingIcon, engine::Text* buildingName,
                   engine::Text* disableActionInfo, VCurrencyItem* currencyItem, VColorButton* upgradeButton);
    void Visit(engine::Visitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    // The models that have an offer, in the dictionary's order.
    std::vector<std::shared_ptr<MBuilding>> Offered() const;
    void BuildBottomList();
    void RefreshBottomList();
    void UpgradesChanged();
    void TileChanged(VBuildingElement& tile);
    std::shared_ptr<MBuilding> ModelOf(const VBuildingElement& tile) const;
    void FillCurrent(VBonusElement& element, const std::vector<const SubclassBuildingBonuses*>& group,
                     bool isNew, std::vector<ViewedBonus>& viewed);
    static void FillComing(VBonusElement& element, const SubclassBuildingBonuses& bonus);
    static void ShowHeading(engine::Transform* container, bool shown);

    const Buildings* _buildings = nullptr;
    engine::Ref<engine::Transform> _content;
    engine::Ref<VLocalizationText> _title;
    engine::Ref<engine::Transform> _currentBonuses;
    engine::Ref<engine::Transform> _featureBonuses;
    engine::Ref<engine::Image> _buildingIcon;
    engine::Ref<engine::Text> _buildingName;
    engine::Ref<engine::Text> _disableActionInfo;
    engine::Ref<VCurrencyItem> _currencyItem;
    engine::Ref<VColorButton> _upgradeButton;
    rx::CompositeDisposable _disposablesBottomButtons;
    rx::CompositeDisposable _disposablesInfo;
    std::vector<engine::Ref<VBuildingElement>> _bottomButtons;
    // The tiles whose selection is followed already.
    std::vector<engine::Ref<VBuildingElement>> _followedTiles;
};
