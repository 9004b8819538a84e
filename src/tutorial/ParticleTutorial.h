#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "rx/Disposable.h"

class VSplash;

// The base of the tutorial step views, on a splash beside its VSplash (or on a battle step).
// While enabled it puts an effect under the element at `_ParentPath` (a full path from a
// scene root) and, when asked, gives that element its own canvas sorted above the default
// canvas with its own raycaster, so that the element shows above the splash and takes the
// pointer. Disabling undoes both; an effect that loads after the disable is dropped.
// A step whose element is missing says so in a warning and ends: its splash is dismissed,
// so the player is never left waiting for a control that is not there.
class ParticleTutorial : public engine::MonoBehaviour {
public:
    static constexpr const char* MISSING_WARNING = "[Tutorial] {0}: not found {1}";

    const std::string& ParticlePath() const { return _ParticlePath; }
    void SetParticlePath(std::string value) { _ParticlePath = std::move(value); }
    const std::string& ParentPath() const { return _ParentPath; }
    void SetParentPath(std::string value) { _ParentPath = std::move(value); }
    bool AddLocalCanvas() const { return _AddLocalCanvas; }
    void SetAddLocalCanvas(bool value) { _AddLocalCanvas = value; }
    int AddToCanvasSortingOrder() const { return _AddToCanvasSortingOrder; }
    void SetAddToCanvasSortingOrder(int value) { _AddToCanvasSortingOrder = value; }
    engine::Vector2 ParticlePosition() const { return _ParticlePosition; }
    void SetParticlePosition(engine::Vector2 value) { _ParticlePosition = value; }

    // The effect instance and the element it went under (null when none).
    engine::GameObject* Particle() const { return _Particle.Get(); }
    engine::GameObject* Parent() const { return _Parent.Get(); }
    bool IsDisabled() const { return _IsDisabled; }
    // The splash on the step's own object, null for a step without one.
    VSplash* Splash() const;

    void Visit(engine::Visitor& visitor) override;

protected:
    // Before the element is looked up; an early return ends only this hook.
    virtual void _DoAdditionalThingsPre() {}
    // Once the effect (and the local canvas) are in place.
    virtual void _DoAdditionalThingsPost() {}

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Logs that `what` (a path or a name) is missing for this step and dismisses its splash.
    // The step may be gone when this returns.
    void EndStepForMissing(const std::string& what);

private:
    void Place(const engine::GameObject* asset);

    std::string _ParticlePath;
    std::string _ParentPath;
    bool _AddLocalCanvas = false;
    int _AddToCanvasSortingOrder = 1;
    engine::Vector2 _ParticlePosition{0.0f, 0.0f};

    engine::Ref<engine::GameObject> _Particle;
    engine::Ref<engine::GameObject> _Parent;
    bool _IsDisabled = false;
    // Ended for a missing element during this enable: reported once.
    bool _ended = false;
    rx::Disposable _load;
    // Only what the step added is taken away again: an element that had a canvas keeps it.
    engine::Ref<engine::Canvas> _addedCanvas;
    engine::Ref<engine::GraphicRaycaster> _addedRaycaster;
};
