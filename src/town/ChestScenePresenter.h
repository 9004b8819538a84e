#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/IPointerClickHandler.h"
#include "engine/ui/CanvasGroup.h"
#include "net/api/SubclassReward.h"
#include "shop/VInside.h"

// Plays the opening of a chest just bought, on the chest stage in front of the town: the
// town's interface goes, the stage comes with its opening (a tap speeds it up a hundred
// times) while the music is muted, then the chest's rewards show as a grid whose tiles open
// their details, and a further tap (with no details open) brings the interface back.
// The component sits on the stage's click area; the stage's animation calls its entry
// points by message.
class ChestScenePresenter : public engine::MonoBehaviour, public engine::IPointerClickHandler {
public:
    static constexpr const char* ITEM_INFO_DETAILS_PATH = "ChestScene/CanvasChestUI/ItemInfoDetails";
    static constexpr float SPEED_UP_TIME_SCALE = 100.0f;
    static constexpr const char* STAGE_FAILED = "[ChestScene] The chest stage cannot be played: ";

    struct Stage {
        std::vector<engine::GameObject*> ObjectsToHide;
        std::vector<engine::CanvasGroup*> CanvasesToHide;
        std::vector<engine::GameObject*> ObjectsToShow;
        engine::GameObject* TapToContinueLabel = nullptr;
        VInside* RewardWindow = nullptr;
    };

    ChestScenePresenter();
    // Set before the component wakes, as the scene would.
    void Configure(const Stage& stage);

    // Ignored while the stage shows; the rewards of the running opening stay.
    void Show(const std::vector<SubclassReward>& items);
    // The stage's animation reached the end of the opening.
    void OnAnimationFinished();
    void _SpeedUpAnimation();
    void _ResetAnimationSpeed();
    // The stage cannot go on (its chest did not load): logged, the time scale and the music
    // come back and the stage goes as after its last tap; the purchase stays as made.
    void OnStageFailed(const std::string& reason);

    void OnPointerClick(engine::PointerEventData& eventData) override;

    bool IsVisible() const { return _IsVisible; }
    bool IsAnimationFinished() const { return _IsAnimationFinished; }
    const std::vector<SubclassReward>& RewardItems() const { return _RewardItems; }

    void Visit(engine::Visitor& visitor) override;

protected:
    void OnDestroy() override;

private:
    void _Show();
    void _ShowReward(const std::vector<SubclassReward>& items);
    void _Hide();

    std::vector<engine::Ref<engine::GameObject>> _ObjectsToHide;
    std::vector<engine::Ref<engine::CanvasGroup>> _CanvasesToHide;
    std::vector<engine::Ref<engine::GameObject>> _ObjectsToShow;
    engine::Ref<engine::GameObject> _TapToContinueLabel;
    engine::Ref<VInside> _RewardWindow;

    bool _IsVisible = false;
    bool _IsAnimationFinished = false;
    // Muted by this stage and not yet given back.
    bool _musicMuted = false;
    std::vector<SubclassReward> _RewardItems;
};
