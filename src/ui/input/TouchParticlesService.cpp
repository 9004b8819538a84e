/*
 * Shows particle effects at the pointer by moving two copied objects and switching them on and
 * off. Initialize subscribes to scene changes, and a change for which a canvas is known replaces
 * both copies and binds the three pointer handlers anew. Those handlers work on the current copies
 * and skip a missing one. _IsDown links them: a drag moves the trail only between a down and an
 * up.
 */
#include "ui/input/TouchParticlesService.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "ui/input/KestromInputModule.h"

TouchParticlesService* TouchParticlesService::Instance() {
    auto* service = engine::Object::FindObjectOfType<TouchParticlesService>(true);
    if (!service) service = engine::GameObject::Create("TouchParticlesService")->AddComponent<TouchParticlesService>();
    engine::Object::DontDestroyOnLoad(service->gameObject());
    return service;
}

void TouchParticlesService::Initialize() {
    // A handle that is neither empty nor disposed means the subscription is live, so a repeated
    // call leaves here. An empty or disposed one is replaced.
    if (!_sceneChanges.IsEmpty() && !_sceneChanges.IsDisposed()) return;
    _sceneChanges = engine::SceneManager::activeSceneChanged().Add(
        engine::WhileAlive(this, &TouchParticlesService::_ActiveSceneChanged));
}

void TouchParticlesService::OnDestroy() {
    _sceneChanges.Dispose();
    _pointer.Dispose();
}

engine::GameObject* TouchParticlesService::Copy(const engine::Ref<engine::UIParticleSystem>& particle) {
    if (!particle) return nullptr;
    engine::GameObject* copy = engine::Object::Instantiate(particle->gameObject());
    // Switched off before it goes on the canvas, so the copy stays hidden until a pointer handler
    // turns it on.
    copy->SetActive(false);
    copy->transform()->SetParent(_canvas->transform(), true);
    // Set after SetParent, so the local scale ends at 1 whatever the re-parenting left.
    copy->transform()->SetLocalScale(engine::Vector3(1, 1, 1));
    return copy;
}

void TouchParticlesService::_ActiveSceneChanged(const engine::Scene&, const engine::Scene&) {
    // _canvas is overwritten only when the look-up succeeds. Otherwise the earlier canvas serves
    // again if it still exists, and with none the method returns before it replaces anything.
    if (engine::GameObject* holder = engine::GameObject::Find("TouchParticlesCanvas"))
        if (auto* canvas = holder->GetComponent<engine::Canvas>()) _canvas = canvas;
    if (!_canvas) return;

    // A canvas that outlived its scene would otherwise gather a pair per scene.
    engine::Object::Destroy(_particleTap.Get());
    engine::Object::Destroy(_particleMove.Get());
    // A template that is not set gives a null copy, and that effect is then skipped by the
    // handlers.
    _particleTap = Copy(TapParticle);
    _particleMove = Copy(MoveParticle);

    // One set of handlers at a time, also when the module itself lives across scenes.
    _pointer.Clear();
    if (auto* module = engine::Object::FindObjectOfType<KestromInputModule>()) {
        _pointer.Add(
            module->OnPointerDown.Add(engine::WhileAlive(this, &TouchParticlesService::_OnPointerDown)));
        _pointer.Add(
            module->OnPointerDrag.Add(engine::WhileAlive(this, &TouchParticlesService::_OnPointerDrag)));
        _pointer.Add(module->OnPointerUp.Add(engine::WhileAlive(this, &TouchParticlesService::_OnPointerUp)));
    }
}

void TouchParticlesService::_OnPointerDown(const engine::PointerEventData& eventData) {
    _IsDown = true;
    if (engine::GameObject* tap = _particleTap.Get()) {
        tap->transform()->SetPosition(engine::Vector3(eventData.position.x, eventData.position.y, 0));
        // After the first tap the object is still active, so switching it on alone would change
        // nothing. Going through off makes each tap a new activation.
        tap->SetActive(false);
        tap->SetActive(true);
    }
}

void TouchParticlesService::_OnPointerDrag(const engine::PointerEventData& eventData) {
    engine::GameObject* move = _particleMove.Get();
    if (!move || !_IsDown) return;
    move->transform()->SetPosition(engine::Vector3(eventData.position.x, eventData.position.y, 0));
    // Positioned before it is switched on, so the trail does not start where the last drag ended.
    if (!move->activeSelf()) move->SetActive(true);
}

void TouchParticlesService::_OnPointerUp(const engine::PointerEventData&) {
    _IsDown = false;
    if (engine::GameObject* move = _particleMove.Get()) move->SetActive(false);
}

void TouchParticlesService::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("TapParticle", TapParticle);
    visitor.Reference("MoveParticle", MoveParticle);
}
