#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/IPointerClickHandler.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "net/api/SubclassSpend.h"
#include "rx/Event.h"
#include "rx/Observable.h"
#include "rx/Unit.h"
#include "ui/currency/VCurrencyItem.h"
#include "ui/widgets/VColorButton.h"

// One boss of the bosses tab: its name, icon, rewards and the action button, which starts
// the battle or, for a boss beaten today, shows the reset's price. A locked boss is greyed,
// shows its lock instead of the button, and tells why when the row is tapped.
class VBossElement : public engine::MonoBehaviour, public engine::IPointerClickHandler {
public:
    static constexpr engine::Color _dark{0.7f, 0.7f, 0.7f, 1.0f};
    static constexpr const char* ICON_PATH = "guild_bosses/";

    struct Parts {
        engine::Text* Name = nullptr;
        engine::Transform* RewardConteiner = nullptr;
        std::shared_ptr<engine::Material> Grayscale;
        engine::Image* Lock = nullptr;
        engine::Image* Icon = nullptr;
        VColorButton* Button = nullptr;
        engine::GameObject* ButtonText = nullptr;
        engine::GameObject* ButtonPrice = nullptr;
        engine::GameObject* Complete = nullptr;
        VCurrencyItem* ResetCost = nullptr;
    };
    void Configure(const Parts& parts);

    // Raised when the row itself is tapped.
    rx::Event<> OnClicked;

    void Name(const std::string& name);
    void IsAvailable(bool value);
    void IsCompletedToday(bool value);
    void BossId(int bossId);
    void ResetCost(const SubclassSpend& spend);
    void IsResetCostAvailable(bool value);

    engine::Transform* RewardContainer() const { return _rewardConteiner.Get(); }
    rx::Observable<rx::Unit> ButtonAsObservable();

    void OnPointerClick(engine::PointerEventData& eventData) override;
    void Visit(engine::Visitor& visitor) override;

private:
    bool ShownInRow(const engine::Component& part) const;
    void CollectGrayscaled();

    engine::Ref<engine::Text> _name;
    engine::Ref<engine::Transform> _rewardConteiner;
    std::shared_ptr<engine::Material> _grayscale;
    engine::Ref<engine::Image> _lock;
    engine::Ref<engine::Image> _icon;
    engine::Ref<VColorButton> _button;
    engine::Ref<engine::GameObject> _buttonText;
    engine::Ref<engine::GameObject> _buttonPrice;
    engine::Ref<engine::GameObject> _complete;
    engine::Ref<VCurrencyItem> _resetCost;
    // Collected on first use, each with the material it had then.
    std::vector<std::pair<engine::Ref<engine::Image>, std::shared_ptr<engine::Material>>> _imageToGrayscale;
    std::vector<engine::Ref<engine::Text>> _textToGrayscale;
    // Who collected them: a row copied from a collected one collects its own.
    const VBossElement* _collectedBy = nullptr;
};
