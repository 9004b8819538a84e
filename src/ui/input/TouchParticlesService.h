#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/events/PointerEventData.h"
#include "engine/particles/UIParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "rx/CompositeDisposable.h"

// A burst under every touch and a trail while dragging, in every scene: at each scene change
// fresh copies of the two templates go on the scene's touch canvas and follow the input
// module's pointer notifications. Lives across scene loads.
class TouchParticlesService : public engine::MonoBehaviour {
public:
    engine::Ref<engine::UIParticleSystem> TapParticle;
    engine::Ref<engine::UIParticleSystem> MoveParticle;

    // Found among the scene's objects, else made on a new object "TouchParticlesService";
    // kept across scene loads either way.
    static TouchParticlesService* Instance();

    // Follows scene changes from now on; a second call adds nothing.
    void Initialize();

    void _ActiveSceneChanged(const engine::Scene& scene1, const engine::Scene& scene2);
    void _OnPointerDown(const engine::PointerEventData& eventData);
    void _OnPointerDrag(const engine::PointerEventData& eventData);
    void _OnPointerUp(const engine::PointerEventData& eventData);

    engine::GameObject* ParticleTap() const { return _particleTap.Get(); }
    engine::GameObject* ParticleMove() const { return _particleMove.Get(); }

    void Visit(engine::Visitor& visitor) override;

protected:
    void OnDestroy() override;

private:
    engine::GameObject* Copy(const engine::Ref<engine::UIParticleSystem>& particle);

    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<engine::GameObject> _particleTap;
    engine::Ref<engine::GameObject> _particleMove;
    bool _IsDown = false;
    rx::Disposable _sceneChanges;
    // The handlers on the current scene's input module, replaced at each scene change.
    rx::CompositeDisposable _pointer;
};
