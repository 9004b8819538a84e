/*
 * Runs one tutorial step from enable to disable. OnEnable calls the first hook, finds the element
 * and starts loading the effect; the result, or its failure, leads to Place, which builds the
 * effect and the local canvas and then calls the second hook. OnDisable cancels the load and
 * removes what Place added. References to scene objects are tested again after calls that can run
 * other code, since the step or its element may be gone by then.
 */
#include "tutorial/ParticleTutorial.h"

#include <typeinfo>

#include "core/bundles/AssetBundlesManager.h"
#include "core/text/CompositeFormat.h"
#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeName.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "engine/ui/RectTransform.h"
#include "tutorial/TutorialManager.h"
#include "ui/dialogs/VSplash.h"
#include "ui/windows/CanvasFinder.h"

void ParticleTutorial::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Field("_ParticlePath", _ParticlePath);
    visitor.Field("_ParentPath", _ParentPath);
    visitor.Field("_AddLocalCanvas", _AddLocalCanvas);
    visitor.Field("_AddToCanvasSortingOrder", _AddToCanvasSortingOrder);
    visitor.Field("_ParticlePosition", _ParticlePosition);
}

VSplash* ParticleTutorial::Splash() const {
    return gameObject()->GetComponent<VSplash>();
}

void ParticleTutorial::EndStepForMissing(const std::string& what) {
    if (_ended) return;
    // Set before the splash is dismissed, because that call may destroy the step; no member is
    // touched after it.
    _ended = true;
    engine::Debug::LogWarning(
        CompositeFormat::Format(MISSING_WARNING, {engine::ShortTypeName(typeid(*this)), what}));
    if (VSplash* splash = Splash()) splash->OnOkGUIHandle();
}

void ParticleTutorial::OnEnable() {
    const engine::AliveGuard alive(this);
    _ended = false;
    _DoAdditionalThingsPre();
    // The hook may have destroyed the step, disabled it or ended it for something missing; in each
    // case nothing may be loaded.
    if (!alive || !isActiveAndEnabled() || _ended) return;
    // A step without a parent path loads nothing, and its second hook is not called.
    if (_ParentPath.empty()) return;
    engine::GameObject* parent = engine::GameObject::Find(_ParentPath);
    _Parent = engine::Ref<engine::GameObject>(parent);
    if (!parent) {
        EndStepForMissing(_ParentPath);
        return;
    }
    // Cleared before subscribing, so that a load that answers at once is not dropped as late.
    _IsDisabled = false;
    _load.Dispose();
    const auto arrived = [](ParticleTutorial& me, const engine::Ref<engine::GameObject>& asset) {
        if (!me._IsDisabled) me.Place(asset.Get());
    };
    const auto failed = [](ParticleTutorial& me, const std::exception_ptr& error) {
        // Without its effect the element still gets its canvas.
        engine::Debug::LogException(error);
        if (!me._IsDisabled) me.Place(nullptr);
    };
    _load = AssetBundlesManager::Instance()
                .LoadAssetAsync<engine::GameObject>(TutorialManager::SplashPath(_ParticlePath))
                .Subscribe(engine::WhileAlive(this, arrived), engine::WhileAlive(this, failed));
}

void ParticleTutorial::Place(const engine::GameObject* asset) {
    const engine::AliveGuard alive(this);
    engine::GameObject* parent = _Parent.Get();
    if (!parent) return;
    if (asset) {
        // The asset's own scale is set again on the instance, whatever placing it under the parent
        // did to it.
        const engine::Vector3 scale = asset->transform()->localScale();
        engine::GameObject* particle = engine::Object::Instantiate(asset, parent->transform());
        if (!alive) return;
        _Particle = engine::Ref<engine::GameObject>(particle);
        if (particle && _Parent) {
            // As first sibling the effect is drawn behind the element's other children.
            particle->transform()->SetAsFirstSibling();
            particle->transform()->SetLocalScale(scale);
            if (auto* rect = particle->GetComponent<engine::RectTransform>())
                rect->SetAnchoredPosition(_ParticlePosition);
        }
    }
    // Creating the effect can run code that destroys the element, which would leave the plain
    // pointer dangling.
    if (!_Parent) return;
    if (_AddLocalCanvas) {
        if (!parent->GetComponent<engine::Canvas>()) {
            auto* canvas = parent->AddComponent<engine::Canvas>();
            if (!alive) return;
            if (canvas) {
                canvas->SetOverrideSorting(true);
                engine::Canvas* main = CanvasFinder::DefaultCanvas();
                // With the default canvas at 10 and an addition of 1 the element sorts at 11;
                // without a default canvas it sorts at 1.
                canvas->SetSortingOrder((main ? main->sortingOrder() : 0) + _AddToCanvasSortingOrder);
                _addedCanvas = engine::Ref<engine::Canvas>(canvas);
            }
        }
        if (_Parent && !parent->GetComponent<engine::GraphicRaycaster>()) {
            auto* raycaster = parent->AddComponent<engine::GraphicRaycaster>();
            if (!alive) return;
            _addedRaycaster = engine::Ref<engine::GraphicRaycaster>(raycaster);
        }
    }
    // Also reached after a failed load, so the hook must not count on an effect being there.
    _DoAdditionalThingsPost();
}

void ParticleTutorial::OnDisable() {
    _load.Dispose();
    if (engine::GameObject* particle = _Particle.Get()) engine::Object::Destroy(particle);
    _Particle = nullptr;
    // The raycaster goes before the canvas, since it works through the canvas on the same object.
    if (engine::GraphicRaycaster* raycaster = _addedRaycaster.Get()) engine::Object::Destroy(raycaster);
    if (engine::Canvas* canvas = _addedCanvas.Get()) engine::Object::Destroy(canvas);
    _addedRaycaster = nullptr;
    _addedCanvas = nullptr;
    _IsDisabled = true;
}

void ParticleTutorial::OnDestroy() {
    _load.Dispose();
}
