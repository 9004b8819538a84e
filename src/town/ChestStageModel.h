#pragma once

#include <string>

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "rx/SerialDisposable.h"
#include "town/ChestScenePresenter.h"

// The chest on the chest stage. Its model comes from the bundles the first time the stage
// shows and stays on the stage; the opening plays once the model is in place. A model that
// does not load ends the stage through its presenter.
class ChestStageModel : public engine::MonoBehaviour {
public:
    static constexpr const char* CHEST_ASSET_PATH = "Assets/ResourcesNotEmbeded/ChestScene/Chest.prefab";

    // Set before the component wakes, as the scene would.
    void Configure(ChestScenePresenter* presenter, engine::Animation* opening,
                   std::string assetPath = CHEST_ASSET_PATH);

    engine::GameObject* Model() const { return _model.Get(); }

    void Visit(engine::Visitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    void OnModel(const engine::Ref<engine::GameObject>& asset);
    void Fail(const std::string& reason);

    engine::Ref<ChestScenePresenter> _presenter;
    engine::Ref<engine::Animation> _opening;
    std::string _assetPath = CHEST_ASSET_PATH;
    engine::Ref<engine::GameObject> _model;
    bool _loading = false;
    rx::SerialDisposable _load;
};
