/*
 * Maps field names to the setters that content must write through. One name can hold several
 * entries, each for another component type, and a lookup returns the first whose type test accepts
 * the component. The engine's own entries are added once, when the shared instance is constructed.
 */
#include "engine/content/ContentSettings.h"

#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/video/VideoPlayer.h"

namespace engine {

ContentSettings& ContentSettings::Global() {
    static ContentSettings settings;
    return settings;
}

ContentSettings::ContentSettings() {
    // The text must equal the name the component's Visit gives the field, because
    // ContentFieldWriter searches by it. With a differing name no setter is found, and the value
    // is written straight into the field.
    Register("duration", &ParticleSystem::duration, &ParticleSystem::SetDuration);
    Register("loop", &ParticleSystem::loop, &ParticleSystem::SetLoop);
    Register("startLifetime", &ParticleSystem::startLifetime, &ParticleSystem::SetStartLifetime);
    Register("playOnAwake", &ParticleSystem::playOnAwake, &ParticleSystem::SetPlayOnAwake);
    Register("maxParticles", &ParticleSystem::maxParticles, &ParticleSystem::SetMaxParticles);
    Register("emissionEnabled", &ParticleSystem::emissionEnabled, &ParticleSystem::SetEmissionEnabled);
    Register("rateOverTime", &ParticleSystem::rateOverTime, &ParticleSystem::SetRateOverTime);

    Register("volume", &AudioSource::volume, &AudioSource::SetVolume);
    Register("pitch", &AudioSource::pitch, &AudioSource::SetPitch);
    // "loop" now has two entries. An AudioSource fails the ParticleSystem test of the first and so
    // reaches this one.
    Register("loop", &AudioSource::loop, &AudioSource::SetLoop);
    Register("mute", &AudioSource::mute, &AudioSource::SetMute);
    Register("playOnAwake", &AudioSource::playOnAwake, &AudioSource::SetPlayOnAwake);

    Register("isLooping", &VideoPlayer::isLooping, &VideoPlayer::SetLooping);
    Register("playOnAwake", &VideoPlayer::playOnAwake, &VideoPlayer::SetPlayOnAwake);
    Register("prepareFrames", &VideoPlayer::prepareFrames, &VideoPlayer::SetPrepareFrames);

    Register("fieldOfView", &Camera::fieldOfView, &Camera::SetFieldOfView);
    Register("orthographic", &Camera::orthographic, &Camera::SetOrthographic);
    Register("orthographicSize", &Camera::orthographicSize, &Camera::SetOrthographicSize);
    Register("nearClipPlane", &Camera::nearClipPlane, &Camera::SetNearClipPlane);
    Register("farClipPlane", &Camera::farClipPlane, &Camera::SetFarClipPlane);
    Register("depth", &Camera::depth, &Camera::SetDepth);
    Register("cullingMask", &Camera::cullingMask, &Camera::SetCullingMask);
}

const ContentSettings::Entry* ContentSettings::Find(const Component& component,
                                                    std::string_view field) const {
    auto it = _entries.find(std::string(field));
    if (it == _entries.end()) return nullptr;
    // Registration order matters: the test also accepts derived types, so a base type's earlier
    // entry wins over a derived type's later one for the same field. The returned pointer leads
    // into the vector, which may move its entries when another setter is registered under that
    // name, so it should not be kept.
    for (const auto& entry : it->second)
        if (entry.fits(component)) return &entry;
    return nullptr;
}

}  // namespace engine
