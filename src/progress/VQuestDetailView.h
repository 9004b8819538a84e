/*
 * Declares a quest panel that takes its data through two setup calls and reports button presses as
 * events without arguments, leaving the response to whoever subscribes.
 */
#pragma once

#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/TextBase.h"
#include "net/api/SubclassAchievements.h"
#include "net/api/SubclassBaseQuest.h"
#include "rx/Event.h"
#include "ui/widgets/VColorButton.h"

// The detail of a mission quest: its conditions, description, rewards and action button.
class VQuestDetailView : public engine::MonoBehaviour {
public:
    virtual void Setup(const SubclassBaseQuest& quest);
    // Replaces the condition rows only; call it after Setup, which would otherwise overwrite them
    // with the quest's tasks.
    void SetupTasks(const std::vector<SubclassAchievements>& achievements);

    VColorButton* ActionButton() const { return _actionButton.Get(); }

    // Adding a handler is const on the event, so this const reference is enough to subscribe; the
    // returned handle removes the handler.
    const rx::Event<>& OnClickReward() const { return _onClickReward; }
    const rx::Event<>& OnClickGotoMap() const { return _onClickGotoMap; }
    const rx::Event<>& OnClickGotoBuilding() const { return _onClickGotoBuilding; }

    // The action button's press.
    void OnClickActionButtondHandler();

    void Visit(engine::Visitor& visitor) override;

private:
    // References may be unset; the code that uses one skips its part then.
    engine::Ref<engine::Transform> _conditionsContainer;
    engine::Ref<engine::TextBase> _description;
    engine::Ref<VColorButton> _actionButton;
    engine::Ref<engine::TextBase> _header;
    engine::Ref<engine::Transform> _rewardsContainer;
    rx::Event<> _onClickReward;
    rx::Event<> _onClickGotoMap;
    rx::Event<> _onClickGotoBuilding;
};
