/*
 * Runs one reveal at a time, tracked by three flags: loading while the model is on its way,
 * visible once the stage is up, finished once the creature shows. Show hides the town and starts
 * the load, OnModel places the model and turns the stage on, the clip's event uncovers the
 * creature, and the next tap puts the town back. A failed load takes the same way back. Switching
 * objects on or off can end this component's life, so an AliveGuard is checked between such steps.
 */
#include "shop/PrizeScenePresenter.h"

#include <any>
#include <exception>
#include <map>

#include "core/audio/AudioService.h"
#include "core/audio/InterfaceSound.h"
#include "core/bundles/AssetBundlesManager.h"
#include "core/errors/ExceptionInfo.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "engine/ui/Canvas.h"
#include "ui/scene/StageInterface.h"
#include "ui/widgets/EngineHelper.h"

namespace {

template <class T>
std::vector<engine::Ref<T>> Refs(const std::vector<T*>& objects) {
    return {objects.begin(), objects.end()};
}

const std::map<std::string, PrizeScenePresenter::Pose>& Poses() {
    using Pose = PrizeScenePresenter::Pose;
    // Built on the first call and shared afterwards. An id without an entry is allowed: OnModel
    // logs a warning and goes on.
    static const std::map<std::string, Pose> poses = {
        {"bombling", Pose{{0.0f, 0.1f, 0.0f}, {0.0f, 32.0f, 0.0f}, 0.8f}},
        {"ice_fairy", Pose{{-0.05f, -0.2f, 0.0f}, {0.0f, 24.0f, 0.0f}, 0.8f}},
        {"ent", Pose{{-0.05f, -0.05f, 0.0f}, {0.0f, 16.0f, 0.0f}, 0.9f}},
        {"stone_golem", Pose{{-0.15f, -0.05f, 0.0f}, {0.0f, 16.0f, 0.0f}, 0.8f}},
        {"bear", Pose{{0.0f, 0.1f, 0.0f}, {0.0f, 0.0f, 0.0f}, 0.7f}},
        {"tank", Pose{{-0.05f, 0.1f, 0.0f}, {0.0f, 0.0f, 0.0f}, 0.8f}},
        {"wasp", Pose{{-0.05f, -0.05f, 0.0f}, {0.0f, 0.0f, 0.0f}, 0.7f}},
        {"brood_of_fire", Pose{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 1.0f}},
        {"forest_spirit", Pose{{0.0f, 0.0f, 0.0f}, {0.0f, 24.0f, 0.0f}, 0.7f}},
        {"knight", Pose{{-0.12f, -0.1f, 0.0f}, {0.0f, 16.0f, 0.0f}, 0.65f}},
        {"water_dragon", Pose{{0.0f, -0.3f, 0.0f}, {0.0f, 0.0f, 0.0f}, 1.0f}},
    };
    return poses;
}

}  // namespace

PrizeScenePresenter::PrizeScenePresenter() {
    // The name must equal the function name in the reveal clip and in its relay; otherwise the
    // creature stays hidden and taps go on speeding up time instead of closing the stage.
    RegisterMessage("OnEnablePetsContainer", [this](const std::any&) { OnEnablePetsContainer(); });
    RegisterMessage("_SpeedUpAnimation", [this](const std::any&) { _SpeedUpAnimation(); });
    RegisterMessage("_ResetAnimationSpeed", [this](const std::any&) { _ResetAnimationSpeed(); });
}

std::optional<PrizeScenePresenter::Pose> PrizeScenePresenter::PoseOf(const std::string& creatureId) {
    const auto found = Poses().find(creatureId);
    if (found == Poses().end()) return std::nullopt;
    return found->second;
}

void PrizeScenePresenter::Configure(const Stage& stage) {
    _ObjectsToHide = Refs(stage.ObjectsToHide);
    _CanvasesToHide = Refs(stage.CanvasesToHide);
    _ObjectsToShow = Refs(stage.ObjectsToShow);
    _PetsContainer = stage.PetsContainer;
    _TapToContinueLabel = stage.TapToContinueLabel;
}

std::string PrizeScenePresenter::AssetPath(const std::string& creatureId) {
    const AssetBundlesManager& bundles = AssetBundlesManager::Instance();
    // A path counts as held only when the manager names a non-empty bundle for it.
    const auto held = [&](const std::string& path) {
        const std::optional<std::string> bundle = bundles.GetAssetBundleName(path);
        return bundle && !bundle->empty();
    };
    // For "bear" this tries Assets/ResourcesNotEmbeded/Pets/bear.prefab first, then
    // Assets/ResourcesNotEmbeded/Pets/bear/bear.prefab.
    const std::string flat = PETS_PATH + creatureId + PREFAB;
    if (held(flat)) return flat;
    const std::string nested = PETS_PATH + creatureId + "/" + creatureId + PREFAB;
    if (held(nested)) return nested;
    return {};
}

void PrizeScenePresenter::Show(const std::string& creatureId) {
    // A second purchase while the first model loads would put two models on the stage.
    if (_IsVisible || _isLoading) return;
    // Cleared for the new reveal, so that its first tap speeds it up instead of closing it.
    _IsAnimationFinished = false;
    _Show(creatureId);
}

void PrizeScenePresenter::_Show(const std::string& creatureId) {
    // An old model goes even when the id is empty; in that case nothing else happens and the town
    // stays as it is.
    RemoveModel();
    const std::string path = creatureId.empty() ? std::string() : AssetPath(creatureId);
    if (creatureId.empty()) return;
    const engine::AliveGuard alive(this);
    StageInterface::SetActive(_ObjectsToHide, false);
    if (!alive) return;
    StageInterface::FadeOut(_CanvasesToHide);
    // No load starts here; the failure path logs the id and brings back the town hidden just
    // above.
    if (path.empty()) {
        OnModelFailed(creatureId, "no bundle holds it");
        return;
    }
    // Set before subscribing: if the load answered at once, OnModel would clear the flag inside
    // Subscribe, and setting it afterwards would block every later Show.
    _isLoading = true;
    _load.Set(AssetBundlesManager::Instance().LoadAssetAsync<engine::GameObject>(path).Subscribe(
        engine::WhileAlive(
            this,
            [creatureId](PrizeScenePresenter& me, const engine::Ref<engine::GameObject>& asset) {
                me.OnModel(creatureId, asset);
            }),
        engine::WhileAlive(this, [creatureId](PrizeScenePresenter& me, std::exception_ptr error) {
            me.OnModelFailed(creatureId, ExceptionInfo::Of(error).Message);
        })));
}

void PrizeScenePresenter::OnModel(const std::string& creatureId,
                                  const engine::Ref<engine::GameObject>& asset) {
    _isLoading = false;
    if (!asset) {
        OnModelFailed(creatureId, "its asset is gone");
        return;
    }
    const engine::AliveGuard alive(this);
    engine::Transform* container = _PetsContainer ? _PetsContainer->transform() : nullptr;
    // The container is still inactive, so the model stays unseen until the clip's event activates
    // it.
    engine::GameObject* model = engine::Object::Instantiate(asset.Get(), container, false);
    if (!alive) return;
    _PetModel = model;
    // Every part of the model needs the stage's own layer, which the content gives to the
    // container.
    if (_PetsContainer) EngineHelper::SetLayerRecursively(model, _PetsContainer->layer());
    const std::optional<Pose> pose = PoseOf(creatureId);
    if (!pose) engine::Debug::LogWarning(NO_POSE + creatureId);
    // For example, "knight" is scaled to 0.65 on all three axes and turned 16 degrees about y; an
    // unlisted creature gets scale 1.
    const Pose placed = pose.value_or(Pose{});
    model->transform()->SetLocalPosition(placed.Position);
    model->transform()->SetLocalEulerAngles(placed.Rotation);
    model->transform()->SetLocalScale({placed.Scale, placed.Scale, placed.Scale});
    // Only direct children named "model" stay. The others are collected first and destroyed after
    // the loop, so the index never walks a child list that is changing.
    std::vector<engine::GameObject*> others;
    for (int i = 0; i < model->transform()->childCount(); ++i) {
        engine::GameObject* child = model->transform()->GetChild(i)->gameObject();
        if (child->name() != MODEL_CHILD) others.push_back(child);
    }
    for (engine::GameObject* child : others) engine::Object::Destroy(child);
    // Activating the stage starts the reveal, so the model has to be in place by now.
    StageInterface::SetActive(_ObjectsToShow, true);
    if (!alive) return;
    // Until this is set, taps and the clip's event are ignored.
    _IsVisible = true;
    InterfaceSound::Play(AudioService::SOUND_BUY_PET);
    AudioService::SendEvent(AudioService::EVENT_MUTE_MUSIC);
}

void PrizeScenePresenter::OnModelFailed(const std::string& creatureId, const std::string& reason) {
    _isLoading = false;
    engine::Debug::LogError(MODEL_FAILED + creatureId + ": " + reason);
    _ResetAnimationSpeed();
    _Hide();
}

void PrizeScenePresenter::OnPointerClick(engine::PointerEventData&) {
    if (!_IsVisible) return;
    // At a time scale of 100, the 1.5 s up to the creature pass in about 0.015 s of real time. The
    // tap that speeds things up never closes the stage.
    if (!_IsAnimationFinished) {
        _SpeedUpAnimation();
        return;
    }
    _Hide();
}

void PrizeScenePresenter::OnEnablePetsContainer() {
    // Only a reveal on screen reaches its creature.
    if (!_IsVisible || !_PetsContainer) return;
    const engine::AliveGuard alive(this);
    _PetsContainer->SetActive(true);
    if (!alive) return;
    // The speed-up ends with the creature's entrance, so the last half second of the clip runs at
    // normal pace.
    _ResetAnimationSpeed();
    _IsAnimationFinished = true;
    if (_TapToContinueLabel) _TapToContinueLabel->SetActive(true);
    if (!alive) return;
    // Pairs with the mute sent in OnModel.
    AudioService::SendEvent(AudioService::EVENT_UNMUTE_MUSIC);
}

void PrizeScenePresenter::_SpeedUpAnimation() {
    engine::Time::SetTimeScale(SPEED_UP_TIME_SCALE);
}

void PrizeScenePresenter::_ResetAnimationSpeed() {
    engine::Time::SetTimeScale(1.0f);
}

void PrizeScenePresenter::_Hide() {
    const engine::AliveGuard alive(this);
    RemoveModel();
    if (_PetsContainer) _PetsContainer->SetActive(false);
    if (!alive) return;
    if (_TapToContinueLabel) _TapToContinueLabel->SetActive(false);
    if (!alive) return;
    StageInterface::SetActive(_ObjectsToShow, false);
    if (!alive) return;
    StageInterface::SetActive(_ObjectsToHide, true);
    if (!alive) return;
    StageInterface::FadeIn(_CanvasesToHide);
    engine::Canvas::ForceUpdateCanvases();
    // Falls last, so a Show called while the town is still coming back is refused.
    _IsVisible = false;
}

void PrizeScenePresenter::RemoveModel() {
    if (_PetModel) engine::Object::Destroy(_PetModel.Get());
    // The reference is dropped at once, so a second call finds nothing to destroy.
    _PetModel.Reset();
}

void PrizeScenePresenter::OnDestroy() {
    // Comes first, so a late answer cannot put a new model on the stage after the old one is
    // removed.
    _load.Dispose();
    RemoveModel();
    // A town that goes in the middle of a sped-up reveal leaves the game at its own pace.
    if (_IsVisible && !_IsAnimationFinished) _ResetAnimationSpeed();
}

void PrizeScenePresenter::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.References("_ObjectsToHide", _ObjectsToHide);
    visitor.References("_CanvasesToHide", _CanvasesToHide);
    visitor.References("_ObjectsToShow", _ObjectsToShow);
    visitor.Reference("_PetsContainer", _PetsContainer);
    visitor.Reference("_TapToContinueLabel", _TapToContinueLabel);
}
