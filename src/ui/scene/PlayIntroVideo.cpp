/*
 * Runs the intro on the video player and switches off what would compete with it until the clip
 * reaches its end. Prepare and Play each hook a handler onto the player. Play also keeps
 * references to the orbit, event system and music object it switched off, and the end handler uses
 * them to switch these back before the shown flag has its lasting effect on IsShowed.
 */
#include "ui/scene/PlayIntroVideo.h"

#include "core/storage/DataStorageService.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"

bool PlayIntroVideo::IsShowed() {
    return DataStorageService::Instance().Get<bool>(VIDEO_SHOWN_KEY, false, false);
}

void PlayIntroVideo::Prepare() {
    if (!_vPlayer) return;
    // One handler however many preparations wait: each completion reports once.
    ++_pendingPreparations;
    // The last awaited completion disposes the handler, so a later Prepare has to subscribe again.
    if (_prepareHandler.IsEmpty() || _prepareHandler.IsDisposed()) {
        _prepareHandler = _vPlayer->prepareCompleted.Add(
            engine::WhileAlive(this, &PlayIntroVideo::_vPlayer_prepareCompleted));
    }
    _vPlayer->Prepare();
}

void PlayIntroVideo::_vPlayer_prepareCompleted(engine::VideoPlayer*) {
    if (_pendingPreparations == 0) return;
    // With two preparations waiting, the first completion takes the count from 2 to 1 and keeps
    // the handler; the second reaches 0 and drops it.
    if (--_pendingPreparations == 0) _prepareHandler.Dispose();
    onPrepareCompleted.Raise();
}

void PlayIntroVideo::Play() {
    if (!_vPlayer) return;
    // Drops the handler of an earlier Play, so one end of the clip is not reported twice.
    _endHandler.Dispose();
    _endHandler =
        _vPlayer->loopPointReached.Add(engine::WhileAlive(this, &PlayIntroVideo::vPlayer_loopPointReached));
    engine::Camera* camera = _vPlayer->targetCamera();
    _cameraOrbit = camera ? camera->GetComponent<CameraOrbit>() : nullptr;
    if (_cameraOrbit) _cameraOrbit->IsLocked = true;
    _eventSystem = engine::EventSystem::current();
    if (_eventSystem) _eventSystem->SetEnabled(false);
    _backgroundMusic = engine::GameObject::Find("BackgroundMusic");
    if (_backgroundMusic) _backgroundMusic->SetActive(false);
    _vPlayer->Play();
}

void PlayIntroVideo::vPlayer_loopPointReached(engine::VideoPlayer*) {
    // Input and orbit return before onCompleted is raised, so its handlers can already rely on
    // them; the music follows after.
    if (_eventSystem) _eventSystem->SetEnabled(true);
    if (_cameraOrbit) _cameraOrbit->IsLocked = false;
    onCompleted.Raise();
    // Even when a handler of onCompleted destroyed us (freed only at the end of the frame),
    // what was switched off is switched back.
    _endHandler.Dispose();
    DataStorageService::Instance().Set(VIDEO_SHOWN_KEY, true, false);
    if (_vPlayer) _vPlayer->gameObject()->SetActive(false);
    if (_backgroundMusic) _backgroundMusic->SetActive(true);
}

void PlayIntroVideo::OnDestroy() {
    _prepareHandler.Dispose();
    _endHandler.Dispose();
}

void PlayIntroVideo::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_vPlayer", _vPlayer);
}
