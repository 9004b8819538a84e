/*
 * Loads a creature model by name, stands it on a separate stage and renders it through a private
 * camera into a texture shown by the picture. Awake builds the stage, camera, aim point and
 * effects; Start creates the texture and only then switches the camera on. SetPet records the
 * requested name and starts a load, and OnTemplate accepts the result if that name is still
 * wanted. A model may arrive before or after the aura exists, so both Awake and OnTemplate can
 * place it. OnDestroy takes the stage down, as it is not a child of this object.
 */
#include "creatures/CreaturePreview.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/audio/AudioService.h"
#include "core/audio/InterfaceSound.h"
#include "core/bundles/AssetBundlesManager.h"
#include "core/errors/ExceptionInfo.h"
#include "engine/core/Debug.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "engine/events/PointerEventData.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "rx/detail/ObservableTime.h"
#include "ui/scene/PreviewPetPlace.h"
#include "ui/widgets/EngineHelper.h"

namespace {

// The character is taken as unsigned because std::tolower is undefined for negative values other
// than EOF.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

void PlaySound(const char* sound) {
    InterfaceSound::Play(sound);
}

}  // namespace

// Stores the templates without copying them. Awake makes the copies, so a call after it does not
// change the stage already built.
void CreaturePreview::Configure(const Parts& parts) {
    _cameraLookPosition = parts.CameraLookPosition;
    _creatureLookRotation = parts.CreatureLookRotation;
    _loading = parts.Loading;
    _petPlaceAura = parts.PetPlaceAura;
    _evolutionLevelupFxTemplate = parts.EvolutionLevelupFxTemplate;
    _gradeLevelupFxTemplate = parts.GradeLevelupFxTemplate;
    _petRenderCameraTemplate = parts.PetRenderCameraTemplate;
}

int CreaturePreview::RenderTextureHeight(float width, float height) {
    // Written as "not greater than zero" so that NaN, which fails any comparison, is caught here
    // too.
    if (!(width > 0.0f) || !(height > 0.0f) || !std::isfinite(width) || !std::isfinite(height))
        return RENDER_TEXTURE_SIZE;
    // A wide picture gets a low texture: 1280 by 640 gives 640 / 2 = 320.
    const double exact = RENDER_TEXTURE_SIZE / (static_cast<double>(width) / static_cast<double>(height));
    // A picture a million times taller than wide still gets a texture a camera can make.
    constexpr double LIMIT = 16384.0;
    // The clamp comes before the cast, since converting a double beyond the range of int is
    // undefined. Its lower end matters as well: 1280 by 1 gives 0.5, which would truncate to a
    // height of 0.
    return static_cast<int>(std::clamp(exact, 1.0, LIMIT));
}

// Creates the stage on first use, because SetPet with a position may need it before Awake has run.
// It has no parent, so it does not move with the interface.
engine::Transform* CreaturePreview::RootViewPet() {
    if (!_rootViewPet) _rootViewPet = engine::GameObject::Create("PetPreview")->transform();
    return _rootViewPet.Get();
}

void CreaturePreview::Awake() {
    engine::Transform* root = RootViewPet();
    if (_petRenderCameraTemplate) {
        engine::Camera* camera = engine::Object::Instantiate(_petRenderCameraTemplate.Get());
        camera->transform()->SetParent(root, true);
        // Stays off until Start has given it a texture to draw into.
        camera->SetEnabled(false);
        _petRenderCamera = camera;
        // The stage takes the camera's layer, and OnTemplate later copies the stage's layer to the
        // model so that this camera can see it.
        EngineHelper::SetLayerRecursively(root->gameObject(), camera->gameObject()->layer());
    }
    engine::GameObject* look = engine::GameObject::Create("CameraLook", root);
    // This object is the orbit's target, and its local rotation is also the one OnTemplate gives
    // to a new model.
    look->transform()->SetLocalPosition(_cameraLookPosition);
    look->transform()->Rotate(_creatureLookRotation, engine::Space::Self);
    _cameraLook = look->transform();
    if (_petPlaceAura) {
        engine::GameObject* aura = engine::Object::Instantiate(_petPlaceAura.Get(), root, false);
        const PreviewPetPlace* place = aura->GetComponent<PreviewPetPlace>();
        if (place && place->ModelPlace()) {
            _custormModelPetParent = place->ModelPlace();
            _resetLocalPositionXy = place->ResetLocalPositionXy();
            // Covers a model that arrived before this point and was put directly under the stage
            // root.
            if (_modelPet) PlaceUnderPetPlace(_modelPet.Get());
            const auto makeFx =
                [this](const engine::Ref<engine::GameObject>& fxTemplate) -> engine::GameObject* {
                // A missing template yields null, which PlayFx later accepts as nothing to play.
                // The same holds for both effects when there is no aura with a model place.
                if (!fxTemplate) return nullptr;
                engine::GameObject* fx =
                    engine::Object::Instantiate(fxTemplate.Get(), _custormModelPetParent.Get(), false);
                fx->SetActive(false);
                return fx;
            };
            _evolutionLevelupFx = makeFx(_evolutionLevelupFxTemplate);
            _gradeLevelupFx = makeFx(_gradeLevelupFxTemplate);
        }
    }
    if (_petRenderCamera) {
        // The orbit is looked up on the camera's copy, so the template must carry one for dragging
        // to work.
        _cameraOrbitComponent = _petRenderCamera->gameObject()->GetComponent<CameraOrbit>();
        if (_cameraOrbitComponent) _cameraOrbitComponent->SetTarget(_cameraLook.Get());
    }
}

// Runs after Awake, whose camera it needs. The texture's width is fixed and its height follows the
// picture's proportions, so the model is not stretched.
void CreaturePreview::Start() {
    const auto* rect = dynamic_cast<const engine::RectTransform*>(transform());
    const float width = rect ? rect->rect().width : 0.0f;
    const float height = rect ? rect->rect().height : 0.0f;
    _renderTexture = std::make_unique<engine::RenderTexture>(
        RENDER_TEXTURE_SIZE, RenderTextureHeight(width, height), 1, engine::RenderTextureFormat::ARGB32);
    if (_petRenderCamera) _petRenderCamera->SetTargetTexture(_renderTexture.get());
    if (auto* picture = gameObject()->GetComponent<engine::RawImage>())
        picture->SetTexture(_renderTexture.get());
    if (_petRenderCamera) _petRenderCamera->SetEnabled(true);
}

// Tries the flat path first and then a folder of the same name: for "Fox", Pets/Fox and then
// Pets/Fox/Fox. A path counts as held when it has a bundle with a non-empty name; if neither does,
// the result is empty.
std::string CreaturePreview::AssetPath(const std::string& name) {
    const AssetBundlesManager& bundles = AssetBundlesManager::Instance();
    const auto held = [&](const std::string& path) {
        const std::optional<std::string> bundle = bundles.GetAssetBundleName(path);
        return bundle && !bundle->empty();
    };
    const std::string flat = PETS_PATH + name;
    if (held(flat)) return flat;
    const std::string nested = PETS_PATH + name + "/" + name;
    if (held(nested)) return nested;
    return {};
}

void CreaturePreview::SetPet(const std::string& name) {
    // Asking again for the current name neither reloads the model nor restarts a load under way.
    if (name == _setPetName) return;
    const std::string path = name.empty() ? std::string() : AssetPath(name);
    // Must come before the new name is stored, because RemovePet clears the name.
    RemovePet();
    _setPetName = name;
    if (name.empty()) return;
    if (_loading) _loading->SetActive(true);
    // Earlier loads are not cancelled when the name changes. They stay in _loads until OnDestroy,
    // and OnTemplate drops their results by name.
    _loads.Add(AssetBundlesManager::Instance().LoadAssetAsync<engine::GameObject>(path).Subscribe(
        engine::WhileAlive(this, &CreaturePreview::OnTemplate),
        [name](std::exception_ptr error) {
            // The loading indicator stays: no model arrives for this name.
            engine::Debug::LogWarning("[CreaturePreview] no model for " + name + ": " +
                                      ExceptionInfo::Of(error).Message);
        }));
}

void CreaturePreview::SetPet(const std::string& name, const engine::Vector3& position) {
    // The stage is moved first, as OnTemplate puts the model at the stage's position.
    RootViewPet()->SetPosition(position);
    SetPet(name);
}

void CreaturePreview::OnTemplate(const engine::Ref<engine::GameObject>& petTemplate) {
    if (_loading) _loading->SetActive(false);
    if (!petTemplate) return;
    // Discards a load that was overtaken: after asking for "Fox" and then "Owl", a late "Fox" does
    // not match. Case is ignored, so the asset's own name may differ from the requested one in
    // capitals.
    if (Lower(_setPetName) != Lower(petTemplate->name())) return;
    if (_modelPet) {
        // An earlier load of the same name arrived first; keep the name requested.
        const std::string requested = _setPetName;
        RemovePet();
        _setPetName = requested;
    }
    engine::Transform* root = RootViewPet();
    engine::GameObject* model = engine::Object::Instantiate(petTemplate.Get());
    EngineHelper::SetLayerRecursively(model, root->gameObject()->layer());
    model->transform()->SetLocalRotation(_cameraLook ? _cameraLook->localRotation()
                                                     : engine::Quaternion::identity);
    // The position is set before the parent, since both ways of parenting below pass true to keep
    // the world placement.
    model->transform()->SetPosition(root->position());
    _modelPet = model;
    if (_custormModelPetParent) {
        PlaceUnderPetPlace(model);
    } else {
        model->transform()->SetParent(root, true);
    }
}

// Centres the model on the place when the aura asks for it, but keeps its depth: a local position
// of (0.4, 1.2, 0.1) becomes (0, 0, 0.1).
void CreaturePreview::PlaceUnderPetPlace(engine::GameObject* model) {
    model->transform()->SetParent(_custormModelPetParent.Get(), true);
    if (_resetLocalPositionXy) {
        const engine::Vector3 local = model->transform()->localPosition();
        model->transform()->SetLocalPosition({0.0f, 0.0f, local.z});
    }
}

// Clearing the name as well lets the same creature be requested again and makes OnTemplate reject
// a load still on its way.
void CreaturePreview::RemovePet() {
    if (_modelPet) engine::Object::Destroy(_modelPet.Get());
    _modelPet.Reset();
    _setPetName.clear();
}

void CreaturePreview::PlayFx(engine::GameObject* fx, rx::SerialDisposable& timer, const char* sound) {
    // Drops the timer of an earlier play, which would otherwise hide the new one too soon: played
    // at 0 and again at 1.5 seconds, the effect ends at 3.5, not at 2.
    timer.Set(rx::Disposable::Empty());
    if (!fx) return;
    // Switching it off and on again restarts an effect that is still showing.
    if (fx->activeSelf()) fx->SetActive(false);
    fx->SetActive(true);
    PlaySound(sound);
    // The effect can be destroyed before the timer fires, so the callback tests a Ref rather than
    // using the raw pointer.
    engine::Ref<engine::GameObject> target(fx);
    timer.Set(rx::Timer(FX_SECONDS).Subscribe([target](std::int64_t) {
        if (target) target->SetActive(false);
    }));
}

void CreaturePreview::PlayEvolutionLevelUpFx() {
    PlayFx(_evolutionLevelupFx.Get(), _evolutionLevelupFxDispose, AudioService::SOUND_EVOLUTION);
}

void CreaturePreview::PlayGradeLevelUpFx() {
    PlayFx(_gradeLevelupFx.Get(), _gradeLevelupFxDispose, AudioService::SOUND_LEVELUP);
}

void CreaturePreview::OnDrag(engine::PointerEventData& eventData) {
    // The pointer's movement since the last event goes in as x and y, with zero for the third
    // axis.
    if (_cameraOrbitComponent)
        _cameraOrbitComponent->SimulateInput({eventData.delta.x, eventData.delta.y, 0.0f});
}

void CreaturePreview::OnEndDrag(engine::PointerEventData&) {
    if (_cameraOrbitComponent) _cameraOrbitComponent->EndSimulateInput();
}

void CreaturePreview::OnDestroy() {
    RemovePet();
    // Ends pending loads so that a late result cannot build a new stage during teardown.
    _loads.Dispose();
    _evolutionLevelupFxDispose.Dispose();
    _gradeLevelupFxDispose.Dispose();
    if (_petRenderCamera) {
        // The camera and the picture hold plain pointers to the texture this component owns, so
        // both must let go before it is freed.
        _petRenderCamera->SetTargetTexture(nullptr);
        engine::Object::Destroy(_petRenderCamera->gameObject());
    }
    if (auto* picture = gameObject()->GetComponent<engine::RawImage>()) picture->SetTexture(nullptr);
    if (_rootViewPet) engine::Object::Destroy(_rootViewPet->gameObject());
}

// Visits what Configure sets. The stage, camera copy, effects and texture made at run time are
// left out.
void CreaturePreview::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Field("_cameraLookPosition", _cameraLookPosition);
    visitor.Field("_creatureLookRotation", _creatureLookRotation);
    visitor.Reference("_loading", _loading);
    visitor.Reference("_petPlaceAura", _petPlaceAura);
    visitor.Reference("_evolutionLevelupFxTemplate", _evolutionLevelupFxTemplate);
    visitor.Reference("_gradeLevelupFxTemplate", _gradeLevelupFxTemplate);
    visitor.Reference("_petRenderCameraTemplate", _petRenderCameraTemplate);
}
