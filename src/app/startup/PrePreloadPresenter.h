#pragma once

#include "engine/core/MonoBehaviour.h"
#include "rx/Disposable.h"

// Scene 0: loads the start-up's own scene and nothing else.
class PrePreloadPresenter : public engine::MonoBehaviour {
public:
    static constexpr const char* PRELOADER_SCENE = "Preloader";

protected:
    void Start() override;
    void OnDestroy() override;

private:
    rx::Disposable _load;
};
