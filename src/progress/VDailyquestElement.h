#pragma once

#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextBase.h"
#include "rx/Event.h"
#include "ui/widgets/UIWithNotice.h"
#include "ui/widgets/VColorButton.h"

// The row of one daily-quest slot: an empty form (a slot waiting for its quest) or the
// quest with its progress, rewards and action button. Draws what it is given.
class VDailyquestElement : public engine::MonoBehaviour {
public:
    static constexpr const char* COMPLETE_KEY = "quests_daily_complete";

    void SetIsEmpty(bool value);
    void SetIsCompleted(bool value);
    void SetName(const std::string& value);
    void SetDescription(const std::string& value);
    void SetTimeToReset(int seconds);
    void SetProgress(int cur, int max);

    engine::Transform* RewardsContainer() const { return _rewardsContainer.Get(); }
    VColorButton* ActionButton() const { return _actionButton.Get(); }
    // The row's badge; null on a row without one.
    UIWithNotice* Notice() const { return _notice.Get(); }

    const rx::Event<>& OnClickReward() const { return _onClickReward; }
    const rx::Event<>& OnClickGotoMap() const { return _onClickGotoMap; }

    // The action button's press.
    void OnClickActionButtondHandler();

    void Visit(engine::Visitor& visitor) override;

private:
    engine::Ref<engine::GameObject> _emptyForm;
    engine::Ref<engine::GameObject> _questForm;
    engine::Ref<engine::GameObject> _completedMark;
    engine::Ref<engine::TextBase> _name;
    engine::Ref<engine::TextBase> _description;
    engine::Ref<engine::TextBase> _timeLeft;
    engine::Ref<engine::TextBase> _progressText;
    engine::Ref<engine::Slider> _progressSlider;
    engine::Ref<engine::Transform> _rewardsContainer;
    engine::Ref<VColorButton> _actionButton;
    engine::Ref<UIWithNotice> _notice;
    rx::Event<> _onClickReward;
    rx::Event<> _onClickGotoMap;
};
