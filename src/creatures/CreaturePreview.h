#pragma once

#include <memory>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/IDragHandler.h"
#include "engine/events/IEndDragHandler.h"
#include "engine/math/Vector3.h"
#include "engine/render/RenderTexture.h"
#include "rx/CompositeDisposable.h"
#include "rx/SerialDisposable.h"
#include "ui/scene/CameraOrbit.h"

// One creature's 3D model shown inside an interface picture (a raw image on the same
// object): the model stands on a stage of its own, away from the interface, and a camera of
// its own renders it into an off-screen image the picture shows. Dragging over the picture
// turns the camera around the model; the evolution and grade effects play for 2 seconds.
class CreaturePreview : public engine::MonoBehaviour,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler {
public:
    static constexpr int RENDER_TEXTURE_SIZE = 640;
    static constexpr double FX_SECONDS = 2.0;
    static constexpr const char* PETS_PATH = "Assets/ResourcesNotEmbeded/Pets/";

    struct Parts {
        engine::Vector3 CameraLookPosition{0.0f, 0.33f, 0.0f};
        engine::Vector3 CreatureLookRotation;
        engine::GameObject* Loading = nullptr;
        engine::GameObject* PetPlaceAura = nullptr;
        engine::GameObject* EvolutionLevelupFxTemplate = nullptr;
        engine::GameObject* GradeLevelupFxTemplate = nullptr;
        engine::Camera* PetRenderCameraTemplate = nullptr;
    };
    // Set before the component wakes, as the scene would.
    void Configure(const Parts& parts);

    // The height of the off-screen image for a picture of w x h: 640 / (w / h), truncated;
    // a picture without a size (none, negative or not finite) gets a square image.
    static int RenderTextureHeight(float width, float height);

    engine::Transform* RootViewPet();
    // The stage root when it exists; never makes one (for teardown paths).
    engine::Transform* ExistingRootViewPet() const { return _rootViewPet.Get(); }
    engine::Transform* CameraLook() const { return _cameraLook.Get(); }
    CameraOrbit* Orbit() const { return _cameraOrbitComponent.Get(); }
    engine::Camera* RenderCamera() const { return _petRenderCamera.Get(); }
    engine::RenderTexture* Texture() const { return _renderTexture.get(); }
    engine::GameObject* ModelPet() const { return _modelPet.Get(); }
    engine::GameObject* EvolutionLevelupFx() const { return _evolutionLevelupFx.Get(); }
    engine::GameObject* GradeLevelupFx() const { return _gradeLevelupFx.Get(); }
    const std::string& RequestedPet() const { return _setPetName; }

    virtual void SetPet(const std::string& name);
    virtual void SetPet(const std::string& name, const engine::Vector3& position);
    void RemovePet();
    void PlayEvolutionLevelUpFx();
    void PlayGradeLevelUpFx();

    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static std::string AssetPath(const std::string& name);
    void OnTemplate(const engine::Ref<engine::GameObject>& petTemplate);
    void PlayFx(engine::GameObject* fx, rx::SerialDisposable& timer, const char* sound);
    void PlaceUnderPetPlace(engine::GameObject* model);

    engine::Ref<engine::Transform> _cameraLook;
    engine::Vector3 _cameraLookPosition{0.0f, 0.33f, 0.0f};
    engine::Vector3 _creatureLookRotation;
    engine::Ref<CameraOrbit> _cameraOrbitComponent;
    engine::Ref<engine::GameObject> _loading;
    engine::Ref<engine::GameObject> _modelPet;
    engine::Ref<engine::GameObject> _petPlaceAura;
    engine::Ref<engine::GameObject> _evolutionLevelupFxTemplate;
    engine::Ref<engine::GameObject> _gradeLevelupFxTemplate;
    engine::Ref<engine::Camera> _petRenderCamera;
    engine::Ref<engine::Camera> _petRenderCameraTemplate;
    engine::Ref<engine::Transform> _rootViewPet;
    std::string _setPetName;
    engine::Ref<engine::Transform> _custormModelPetParent;
    bool _resetLocalPositionXy = false;
    engine::Ref<engine::GameObject> _evolutionLevelupFx;
    engine::Ref<engine::GameObject> _gradeLevelupFx;
    rx::SerialDisposable _evolutionLevelupFxDispose;
    rx::SerialDisposable _gradeLevelupFxDispose;
    rx::CompositeDisposable _loads;
    std::unique_ptr<engine::RenderTexture> _renderTexture;
};
