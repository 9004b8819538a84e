/*
 * Starts the bundle manager's load of the "Preloader" scene, logs a failure, and drops the
 * subscription when the component is destroyed.
 */
#include "app/startup/PrePreloadPresenter.h"

#include <exception>

#include "core/bundles/AssetBundlesManager.h"
#include "engine/core/Debug.h"

void PrePreloadPresenter::Start() {
    _load = AssetBundlesManager::Instance().LoadSceneAsync(PRELOADER_SCENE).Subscribe(
        [](rx::Unit) {}, [](std::exception_ptr failure) { engine::Debug::LogException(failure); });
}

void PrePreloadPresenter::OnDestroy() {
    _load.Dispose();
}
