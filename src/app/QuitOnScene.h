#pragma once

#include <iosfwd>
#include <string>

#include "engine/core/Scene.h"
#include "rx/Disposable.h"

// For scripts: ends the run once the named scene is ready for the player, that is loaded and
// with the loading screen hidden (a scene without one is ready once loaded). The process then
// ends with status 0, unless a failure had already given another status. A server the
// start-up cannot get through would have it reload scene 0 for ever: the third reload in a
// row without the scene ready ends the run with EXIT_RELOADING and the last reload's reason
// on `err`. Each scene loaded is named on `out` ("scene: <name>"), since the log keeps only
// errors. Both streams must outlive it.
class QuitOnScene {
public:
    static constexpr int RELOADS_BEFORE_GIVING_UP = 3;
    static constexpr int EXIT_RELOADING = 1;
    static constexpr const char* SCENE_LINE = "scene: ";

    QuitOnScene(std::string sceneName, std::ostream& out, std::ostream& err);
    ~QuitOnScene();
    QuitOnScene(const QuitOnScene&) = delete;
    QuitOnScene& operator=(const QuitOnScene&) = delete;

    // Reloads of scene 0 since the run began.
    int Reloads() const { return _reloads; }

private:
    void OnLoaded(const engine::Scene& scene);
    void OnReload(const std::string& reason);
    // Checked each frame after the components' Update, from the scene's first frame on, so
    // that its objects have started (a scene may show its loading screen as it starts).
    void CheckReady();

    std::string _sceneName;
    std::ostream& _out;
    std::ostream& _err;
    engine::Scene _loaded;
    int _reloads = 0;
    rx::Disposable _sceneLoaded;
    rx::Disposable _reload;
    rx::Disposable _readyCheck;
};
