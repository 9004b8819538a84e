#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "net/api/SubclassTownUpgrades.h"
#include "rx/Disposable.h"

class VBuilding;
class VEngineer;
class VTown;

// The workshop window's controller: checks an upgrade's price against the inventory, sends
// the upgrade with every re-read it needs in one batch, then pays the price locally and
// plays the level-up show on the raised buildings while the window steps aside for 2 s.
// Every wait of the show ends with the controller. Main thread only.
class CEngineer : public engine::MonoBehaviour {
public:
    static constexpr const char* NO_MORE_GOLD_KEY = "err_msg_no_more_gold";
    static constexpr const char* WINDOW = "Window";
    static constexpr const char* BOTTOM_LIST = "BottomList";
    static constexpr const char* BACKGROUND = "Background";
    static constexpr double SHOW_SECONDS = 2.0;

    void UpgradeHandler(const SubclassTownUpgrades& upgrade);

    // True from a press that sends an upgrade until its batch has ended.
    bool IsUpgrading() const { return _upgrading; }
    // True while the window steps aside for the level-up show.
    bool IsShowing() const { return _showing; }

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void SendUpgrade(const SubclassTownUpgrades& upgrade);
    void UpgradeDone(const std::vector<SubclassSpend>& price, const std::vector<std::string>& changed);
    void StepAside();
    void ShowEffects(const std::vector<VBuilding*>& views);
    void EndShow();
    engine::GameObject* Child(const char* name) const;

    engine::Ref<engine::GameObject> _upgradeEffect;
    engine::Ref<VEngineer> _view;
    engine::Ref<VTown> _vTown;
    rx::Disposable _upgradeHandler;
    bool _upgrading = false;
    bool _showing = false;
    std::optional<engine::Color> _backgroundColor;
    std::vector<engine::Ref<engine::GameObject>> _effects;
};
