#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/IPointerClickHandler.h"
#include "engine/math/Vector3.h"
#include "engine/ui/CanvasGroup.h"
#include "rx/SerialDisposable.h"

// Plays the reveal of a creature just bought, on the creature stage in front of the town:
// the town's interface goes, the creature's model comes from the bundles and stands on the
// stage at its own pose, the reveal plays (a tap speeds it up a hundred times) while the
// music is muted, and a tap after it brings the interface back. The component sits on the
// stage's click area; the stage's animation calls its entry points by message.
class PrizeScenePresenter : public engine::MonoBehaviour, public engine::IPointerClickHandler {
public:
    static constexpr const char* PETS_PATH = "Assets/ResourcesNotEmbeded/Pets/";
    static constexpr const char* PREFAB = ".prefab";
    static constexpr const char* MODEL_CHILD = "model";
    static constexpr float SPEED_UP_TIME_SCALE = 100.0f;
    // Log lines, followed by the creature id (and for a model, ": " and why).
    static constexpr const char* MODEL_FAILED = "[PrizeScene] No model of the creature ";
    static constexpr const char* NO_POSE = "[PrizeScene] No pose, the model's own, for the creature ";

    // Local to the pets' container; Euler angles in degrees; the scale on all three axes.
    struct Pose {
        engine::Vector3 Position;
        engine::Vector3 Rotation;
        float Scale = 1.0f;
    };
    static std::optional<Pose> PoseOf(const std::string& creatureId);

    struct Stage {
        std::vector<engine::GameObject*> ObjectsToHide;
        std::vector<engine::CanvasGroup*> CanvasesToHide;
        std::vector<engine::GameObject*> ObjectsToShow;
        engine::GameObject* PetsContainer = nullptr;
        engine::GameObject* TapToContinueLabel = nullptr;
    };

    PrizeScenePresenter();
    // Set before the component wakes, as the scene would.
    void Configure(const Stage& stage);

    // Ignored while the reveal shows and while a model still loads.
    void Show(const std::string& creatureId);
    // The stage's reveal reached the moment the creature shows.
    void OnEnablePetsContainer();
    void _SpeedUpAnimation();
    void _ResetAnimationSpeed();

    void OnPointerClick(engine::PointerEventData& eventData) override;

    bool IsVisible() const { return _IsVisible; }
    bool IsLoading() const { return _isLoading; }
    bool IsAnimationFinished() const { return _IsAnimationFinished; }
    void SetIsAnimationFinished(bool value) { _IsAnimationFinished = value; }
    engine::GameObject* PetModel() const { return _PetModel.Get(); }
    // The flat form when a bundle holds it, else the nested one, else empty.
    static std::string AssetPath(const std::string& creatureId);

    void Visit(engine::Visitor& visitor) override;

protected:
    void OnDestroy() override;

private:
    void _Show(const std::string& creatureId);
    void OnModel(const std::string& creatureId, const engine::Ref<engine::GameObject>& asset);
    // The interface was hidden for a model that does not come: it comes back.
    void OnModelFailed(const std::string& creatureId, const std::string& reason);
    void _Hide();
    void RemoveModel();

    std::vector<engine::Ref<engine::GameObject>> _ObjectsToHide;
    std::vector<engine::Ref<engine::CanvasGroup>> _CanvasesToHide;
    std::vector<engine::Ref<engine::GameObject>> _ObjectsToShow;
    engine::Ref<engine::GameObject> _PetsContainer;
    engine::Ref<engine::GameObject> _TapToContinueLabel;

    bool _IsVisible = false;
    bool _IsAnimationFinished = false;
    bool _isLoading = false;
    engine::Ref<engine::GameObject> _PetModel;
    rx::SerialDisposable _load;
};
