#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextBase.h"
#include "net/api/SubclassReward.h"
#include "net/api/SubclassTasks.h"
#include "ui/text/VLocalizationText.h"

// The mission-quest dialog's view: title, description, requirements with their progress,
// rewards, and the header look of an open or a completed quest. Drawn over its siblings
// each time it is shown.
class QuestDialog : public engine::MonoBehaviour {
public:
    void SetTitle(const std::string& title);
    void SetDescription(const std::string& description);
    void SetIsCompletedQuest(bool completed);
    void SetRewards(const std::vector<SubclassReward>& rewards);
    void SetRequirements(const std::vector<SubclassTasks>& tasks);
    void SetButtonLabel(const std::string& key);
    engine::Button* CompleteButton() const { return _completeButton.Get(); }

    void Visit(engine::Visitor& visitor) override;

protected:
    void OnEnable() override;

private:
    engine::Ref<engine::TextBase> _headerText;
    engine::Ref<engine::GameObject> _openHeader;
    engine::Ref<engine::GameObject> _completedHeader;
    engine::Ref<engine::GameObject> _particlesBorder;
    engine::Ref<engine::Transform> _rewardsContainer;
    engine::Ref<engine::Transform> _requirementsContainer;
    engine::Ref<engine::Button> _completeButton;
    engine::Ref<VLocalizationText> _buttonLabel;
    engine::Ref<engine::TextBase> _descriptionText;
};
