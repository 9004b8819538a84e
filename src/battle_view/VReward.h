#pragma once

#include <functional>
#include <string>
#include <vector>

#include "battle/IRewardWindow.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "net/api/SubclassReward.h"
#include "rx/Disposable.h"
#include "ui/windows/VWindowAnimation.h"

// The result window of a battle: the win or lose title, the reward tiles, a message and,
// after a loss, a hint. Its creator fills it and is called back once it has closed.
class VReward : public IRewardWindow {
public:
    static constexpr int WIN_TITLE = 0;
    static constexpr int LOSE_TITLE = 1;

    // Run when the window has closed.
    std::function<void()> OnClosePressedCallback;

    // A win clears the hint, the rewards and the message; a loss shows a random lose hint.
    void SetAnimation(bool isWinner);
    void Setup(const std::vector<SubclassReward>& rewards, const std::string& message) override;

    void ClosePressedHandle();

    engine::ScrollRect* RewardsScroll() const { return _rewardsScroll.Get(); }

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ShowTitle(int index, bool value);

    std::vector<engine::Ref<engine::GameObject>> _resultTitles;
    engine::Ref<engine::ScrollRect> _rewardsScroll;
    engine::Ref<engine::Text> _gameHintText;
    engine::Ref<engine::Text> _text;
    engine::Ref<VWindowAnimation> _windowAnimation;
    rx::Disposable _closedHook;
};
