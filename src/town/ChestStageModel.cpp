/*
 * Loads the chest's model when the stage is first enabled and plays the opening once the model is
 * in place. Later enables reuse the model and just replay the opening. A failed load goes to the
 * presenter, which takes the stage down, and the next enable tries again.
 */
#include "town/ChestStageModel.h"

#include <exception>
#include <utility>

#include "core/bundles/AssetBundlesManager.h"
#include "core/errors/ExceptionInfo.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"

void ChestStageModel::Configure(ChestScenePresenter* presenter, engine::Animation* opening,
                                std::string assetPath) {
    _presenter = presenter;
    _opening = opening;
    _assetPath = std::move(assetPath);
}

void ChestStageModel::OnEnable() {
    if (_model) {
        if (_opening) _opening->Play();
        return;
    }
    // Hidden and shown again during a load, the stage keeps the running request, and OnModel
    // starts the opening.
    if (_loading) return;
    // Set before subscribing: an answer arriving within Subscribe clears it, and setting it
    // afterwards would block later loads.
    _loading = true;
    _load.Set(AssetBundlesManager::Instance()
                  .LoadAssetAsync<engine::GameObject>(_assetPath)
                  .Subscribe(engine::WhileAlive(this, &ChestStageModel::OnModel),
                             engine::WhileAlive(this, [](ChestStageModel& me, std::exception_ptr error) {
                                 me._loading = false;
                                 me.Fail(ExceptionInfo::Of(error).Message);
                             })));
}

void ChestStageModel::OnModel(const engine::Ref<engine::GameObject>& asset) {
    _loading = false;
    // A load can succeed and still deliver an empty reference, which counts as a failure.
    if (!asset) {
        Fail("the chest " + _assetPath + " is gone");
        return;
    }
    _model = engine::Object::Instantiate(asset.Get(), transform(), false);
    // A stage hidden meanwhile plays its opening when it comes again.
    if (isActiveAndEnabled() && _opening) _opening->Play();
}

void ChestStageModel::Fail(const std::string& reason) {
    if (_presenter) _presenter->OnStageFailed(reason);
}

void ChestStageModel::OnDestroy() {
    _load.Dispose();
}

void ChestStageModel::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_presenter", _presenter);
    visitor.Reference("_opening", _opening);
    visitor.Field("_assetPath", _assetPath);
}
