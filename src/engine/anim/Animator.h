#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorPlayback.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/anim/AnimatorUpdateMode.h"
#include "engine/core/MonoBehaviour.h"

namespace engine {

// Runs an animator controller on its object once a frame: transitions follow the
// parameters, and the animation events of the current state reach the object's
// behaviours as messages (AnimationEventSender). Parameters and states are reached by
// name or by hash (StringToHash); an unknown name, or a parameter of another type, is
// logged as a warning and changes nothing.
//
// The animator is initialised while it has a controller and is active and enabled; when
// it is disabled it returns to the default state and the parameters' defaults.
class Animator : public MonoBehaviour {
public:
    static int StringToHash(std::string_view name) { return AnimatorHash(name); }

    const std::shared_ptr<AnimatorController>& runtimeAnimatorController() const { return _controller; }
    // Compiles the controller when needed (std::invalid_argument for a broken one).
    void SetController(std::shared_ptr<AnimatorController> controller);
    bool isInitialized() const { return _controller && isActiveAndEnabled(); }

    float speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    AnimatorUpdateMode updateMode() const { return _updateMode; }
    void SetUpdateMode(AnimatorUpdateMode mode) { _updateMode = mode; }

    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int hash);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int hash);
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int hash, bool value);
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    void SetInteger(int hash, int value);
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetFloat(int hash, float value);
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int hash) const;
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    int GetInteger(int hash) const;
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int hash) const;

    void Play(std::string_view stateName, float normalizedTime = 0.0f) {
        Play(StringToHash(stateName), normalizedTime);
    }
    void Play(int stateHash, float normalizedTime = 0.0f);
    bool HasState(int stateHash) const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo() const;

    // One step of `deltaTime` seconds (times speed), as the frame loop does each frame;
    // nothing while not initialised.
    void Advance(float deltaTime);

    void Visit(Visitor& visitor) override;

protected:
    void OnDisable() override;
    void Update() override;

private:
    bool Check(bool ok, int hash, const char* what) const;
    // The playback of the current controller, made on first use (a copied or loaded
    // animator gets its controller through Visit, without a playback); null without one.
    AnimatorPlayback* Playback() const;

    std::shared_ptr<AnimatorController> _controller;
    mutable std::unique_ptr<AnimatorPlayback> _playback;
    float _speed = 1.0f;
    AnimatorUpdateMode _updateMode = AnimatorUpdateMode::Normal;
    std::vector<const AnimationEvent*> _events;
};

}  // namespace engine
