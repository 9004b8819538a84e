/*
 * Forwards parameter and state calls, keyed by hash, to a playback that is built lazily from the
 * controller, and steps it once a frame. Playback() creates or refreshes it, so `_playback` may be
 * used only after that call has returned non-null. Each step fills `_events`, and these are
 * delivered once the step's transition is settled, so a parameter set by a handler counts from the
 * next step.
 */
#include "engine/anim/Animator.h"

#include <string>

#include "engine/anim/AnimationEventSender.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Visitor.h"

namespace engine {

// Dropping the playback means that setting even the same controller again restarts from the
// defaults. Playback() then compiles at once if needed, so a broken controller throws to this
// caller.
void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
    _controller = std::move(controller);
    _playback.reset();
    Playback();
}

AnimatorPlayback* Animator::Playback() const {
    if (!_controller) return nullptr;
    // The playback shares ownership of its controller, so that address cannot be reused while the
    // playback exists, and comparing addresses reliably spots a replaced controller.
    if (!_playback || &_playback->Controller() != _controller.get())
        _playback = std::make_unique<AnimatorPlayback>(_controller);
    else
        _playback->Refresh();  // the same controller, compiled again since
    return _playback.get();
}

bool Animator::Check(bool ok, int hash, const char* what) const {
    if (!ok)
        Debug::LogWarning("Animator on " + name() + ": no " + what + " with id " + std::to_string(hash) +
                          (_controller ? " in " + _controller->Name() : std::string(" (no controller)")));
    return ok;
}

void Animator::SetTrigger(int hash) {
    Check(Playback() && _playback->SetTrigger(hash), hash, "trigger");
}
void Animator::ResetTrigger(int hash) {
    Check(Playback() && _playback->ResetTrigger(hash), hash, "trigger");
}
void Animator::SetBool(int hash, bool value) {
    Check(Playback() && _playback->SetBool(hash, value), hash, "bool");
}
void Animator::SetInteger(int hash, int value) {
    Check(Playback() && _playback->SetInteger(hash, value), hash, "int parameter");
}
void Animator::SetFloat(int hash, float value) {
    Check(Playback() && _playback->SetFloat(hash, value), hash, "float parameter");
}

bool Animator::GetBool(int hash) const {
    auto v = Playback() ? _playback->GetBool(hash) : std::nullopt;
    Check(v.has_value(), hash, "bool");
    return v.value_or(false);
}

int Animator::GetInteger(int hash) const {
    auto v = Playback() ? _playback->GetInteger(hash) : std::nullopt;
    Check(v.has_value(), hash, "int parameter");
    return v.value_or(0);
}

float Animator::GetFloat(int hash) const {
    auto v = Playback() ? _playback->GetFloat(hash) : std::nullopt;
    Check(v.has_value(), hash, "float parameter");
    return v.value_or(0.0f);
}

void Animator::Play(int stateHash, float normalizedTime) {
    Check(Playback() && _playback->Play(stateHash, normalizedTime), stateHash, "state");
}

bool Animator::HasState(int stateHash) const {
    return _controller && _controller->StateIndex(stateHash).has_value();
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const {
    return Playback() ? _playback->CurrentStateInfo() : AnimatorStateInfo{};
}

void Animator::Advance(float deltaTime) {
    if (!isInitialized() || !Playback()) return;
    _events.clear();
    // With a frame of 0.02 s, an animator speed of 2 and a state speed of 0.5, 0.04 is passed here
    // and Step halves it to 0.02.
    _playback->Step(deltaTime * _speed, _events);
    AnimationEventSender::Deliver(*this, _events);
}

void Animator::Update() {
    Advance(_updateMode == AnimatorUpdateMode::Normal ? Time::deltaTime() : Time::unscaledDeltaTime());
}

void Animator::OnDisable() {
    if (Playback()) _playback->Rebind();
}

// Parameter values and the current state are not visited, so an animator first filled through here
// starts from the controller's defaults.
void Animator::Visit(Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Field("controller", _controller);
    visitor.Field("speed", _speed);
    visitor.Field("updateMode", _updateMode);
}

}  // namespace engine
