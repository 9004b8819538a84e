/*
 * Holds a list of clips and drives a ClipTimeline over the one being played. Play picks a clip by
 * name and starts the timeline, Update passes the frame time to Advance, and Advance delivers the
 * events the timeline collected in that step.
 */
#include "engine/anim/Animation.h"

#include "engine/anim/AnimationEventSender.h"
#include "engine/core/Time.h"
#include "engine/core/Visitor.h"

namespace engine {

void Animation::AddClip(std::shared_ptr<AnimationClip> clip) {
    if (!clip) return;
    // Copied here, before the move on the next line empties clip.
    if (!_default) _default = clip;
    _clips.push_back(std::move(clip));
}

std::shared_ptr<AnimationClip> Animation::GetClip(std::string_view name) const {
    // With duplicate names, the first one in the list wins.
    for (const auto& c : _clips)
        if (c->Name() == name) return c;
    return nullptr;
}

void Animation::SetClip(std::shared_ptr<AnimationClip> clip) {
    if (clip && !GetClip(clip->Name())) _clips.push_back(clip);
    _default = std::move(clip);
}

bool Animation::Play() {
    return _default && Play(_default->Name());
}

bool Animation::Play(std::string_view clipName) {
    auto clip = GetClip(clipName);
    if (!clip) return false;
    _playing = std::move(clip);
    // The timeline gets a bare pointer; _playing owns the clip, so it is set first.
    _timeline.Start(_playing.get());
    return true;
}

void Animation::Stop() {
    _timeline.Stop();
    _playing.reset();
}

bool Animation::IsPlaying(std::string_view clipName) const {
    return isPlaying() && _playing && _playing->Name() == clipName;
}

void Animation::Advance(float deltaTime) {
    if (!isPlaying() || !isActiveAndEnabled()) return;
    _events.clear();
    _timeline.Advance(deltaTime, _events);
    const bool ended = _timeline.IsFinished();
    // Keep the clip alive while its events are delivered, whatever the handlers do.
    auto playing = _playing;
    // Stopped before delivery, so a handler that calls Play on the last event keeps its new clip
    // running.
    if (ended) Stop();
    AnimationEventSender::Deliver(*this, _events);
}

void Animation::OnEnable() {
    if (_playAutomatically) Play();
}

void Animation::OnDisable() {
    Stop();
}

void Animation::Update() {
    Advance(Time::deltaTime());
}

void Animation::Visit(Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Field("clips", _clips);
    visitor.Field("clip", _default);
    visitor.Field("playAutomatically", _playAutomatically);
}

}  // namespace engine
