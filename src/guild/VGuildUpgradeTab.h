#pragma once

#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "rx/CompositeDisposable.h"
#include "rx/Event.h"
#include "ui/currency/VCurrencyItem.h"

// The guild's level upgrade panel: the emblem, the level, the level bar with the donation
// slider laid over the part of it the held guild points can reach, the cost chip, the minus,
// plus and upgrade buttons, and the guild bonuses. The slider counts level points; the
// donation is those points over the donate factor. A factor that is not above zero donates
// nothing: the slider cannot move and the buttons are off.
class VGuildUpgradeTab : public engine::MonoBehaviour {
public:
    static constexpr int STEP_POINTS = 10;
    static constexpr const char* GUILD_POINTS_ID = "guild_points";
    static constexpr const char* PROGRESS_FORMAT = "{0}/{1}";
    static constexpr const char* DONATION_FORMAT = "{0} <color=#a5ffff>+ {1}</color>/{2}";

    struct Parts {
        engine::Transform* Content = nullptr;
        engine::RectTransform* UpgradeProgressBackground = nullptr;
        engine::Text* Level = nullptr;
        engine::Text* LevelProgressText = nullptr;
        engine::Slider* LevelProgress = nullptr;
        engine::Slider* UpgradeProgress = nullptr;
        engine::Image* Icon = nullptr;
        engine::ScrollRect* Scroll = nullptr;
        VCurrencyItem* Cost = nullptr;
        engine::Button* UpgradeButton = nullptr;
        engine::Button* MinusButton = nullptr;
        engine::Button* PlusButton = nullptr;
    };
    void Configure(const Parts& parts);

    // Raised with the number of guild points to donate.
    rx::Event<int> OnUpgradeClick;

    void SetProgress(int curValue, int nextLevel, int availablePoints, float multiplyBonus);
    // On the next frame, the row at that index is brought to the top of the bonus list.
    void SetTopElementOnScroll(int index);
    void Emblem(const std::string& icon);
    void Level(int level);
    engine::Transform* LevelsContainer() const { return _content.Get(); }

    // The guild points the slider's value stands for: (value - minimum) / factor, rounded
    // half to even; 0 for a factor that is not above zero.
    int Donation() const;

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool CanDonate() const;
    void ValueChanged(float value);
    void Step(bool up);
    void LayOverLevelBar(double reachable);

    engine::Ref<engine::Transform> _content;
    engine::Ref<engine::RectTransform> _upgradeProgressBackground;
    engine::Ref<engine::Text> _level;
    engine::Ref<engine::Text> _levelProgressText;
    engine::Ref<engine::Slider> _levelProgress;
    engine::Ref<engine::Slider> _upgradeProgress;
    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::ScrollRect> _scroll;
    engine::Ref<VCurrencyItem> _cost;
    engine::Ref<engine::Button> _upgradeButton;
    engine::Ref<engine::Button> _minusButton;
    engine::Ref<engine::Button> _plusButton;
    float _multiplyBonus = 0.0f;
    int _startVal = 0;
    int _maxVal = 0;
    rx::CompositeDisposable _subscriptions;
};
