#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "tutorial/TutorialSplashInfo.h"

// The run's stack of registered splash sets. A window's part registers its set while it is
// on screen; the most recent registration still present is the top, which the help buttons
// show. A set's assets load together under one busy request; once all have arrived the
// splashes open as modal windows in set order. A splash that fails to load is logged and
// skipped, the rest of its set still shows. Main thread only.
class TutorialManager : public engine::MonoBehaviour {
public:
    static constexpr const char* OBJECT_NAME = "TutorialManager";
    static constexpr const char* SPLASH_PATH_PREFIX = "Assets/ResourcesNotEmbeded/Tutorial/Prefabs/";
    static constexpr const char* SPLASH_PATH_SUFFIX = ".prefab";
    static constexpr int FIRST_ID = 5000;
    static constexpr const char* LOAD_FAILED_ERROR = "[Tutorial] the splash \"{0}\" did not load: {1}";

    struct StackItem {
        std::vector<TutorialSplashInfo> Splashes;
        engine::Ref<engine::Transform> Container;
    };

    // The cached manager, else the scene object's, else a new one that survives scene loads.
    static TutorialManager* Instance();
    static std::string SplashPath(const std::string& id);

    int Push(std::vector<TutorialSplashInfo> splashes, engine::Transform* container);
    void Pop(int id);
    void ShowSplashes();
    // Shows the set without leaving it registered.
    void ShowSplashes(std::vector<TutorialSplashInfo> splashes, engine::Transform* container);
    void ShowSplashes(const TutorialSplashInfo& splash, engine::Transform* container);
    void ShowSplashesRoutine(std::vector<TutorialSplashInfo> splashes, engine::Transform* container);

    const std::map<int, StackItem>& Stack() const { return _stack; }

protected:
    void OnDestroy() override;

private:
    class BusyRequest;
    struct Loading;

    void Show(const std::vector<TutorialSplashInfo>& splashes,
              const engine::Ref<engine::Transform>& container,
              const std::vector<engine::Ref<engine::GameObject>>& assets,
              const std::vector<std::string>& failures);

    static inline engine::Ref<TutorialManager> _instance;

    std::map<int, StackItem> _stack;
    int _counter = FIRST_ID;
    // The sets still loading; each releases its busy request when it ends or is dropped.
    std::map<int, std::shared_ptr<Loading>> _loading;
    int _nextLoading = 0;
};
