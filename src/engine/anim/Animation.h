#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipTimeline.h"
#include "engine/core/MonoBehaviour.h"

namespace engine {

// The simple clip player: plays one of its named clips at a time on game time, with the
// clips' animation events delivered like an animator's. A clip that does not loop stops
// at its end. With playAutomatically (the default), enabling the object plays the
// default clip from the start.
class Animation : public MonoBehaviour {
public:
    // The first clip added becomes the default one.
    void AddClip(std::shared_ptr<AnimationClip> clip);
    std::shared_ptr<AnimationClip> GetClip(std::string_view name) const;
    const std::shared_ptr<AnimationClip>& clip() const { return _default; }
    void SetClip(std::shared_ptr<AnimationClip> clip);

    bool playAutomatically() const { return _playAutomatically; }
    void SetPlayAutomatically(bool value) { _playAutomatically = value; }

    // From the start; false when there is no such clip (nothing changes then).
    bool Play();
    bool Play(std::string_view clipName);
    void Stop();
    bool isPlaying() const { return _timeline.IsRunning(); }
    bool IsPlaying(std::string_view clipName) const;
    // Seconds into the clip being played.
    float time() const { return _timeline.Time(); }

    // One step of `deltaTime` seconds, as the frame loop does each frame.
    void Advance(float deltaTime);

    void Visit(Visitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    std::vector<std::shared_ptr<AnimationClip>> _clips;
    std::shared_ptr<AnimationClip> _default;
    std::shared_ptr<AnimationClip> _playing;
    bool _playAutomatically = true;
    ClipTimeline _timeline;
    std::vector<const AnimationEvent*> _events;
};

}  // namespace engine
