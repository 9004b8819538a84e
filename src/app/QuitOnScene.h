#pragma once

#include <string>

#include "rx/Disposable.h"

// For scripts: asks the application to quit once the named scene has loaded. The process
// then ends with status 0, unless a failure had already given another status.
class QuitOnScene {
public:
    explicit QuitOnScene(std::string sceneName);
    ~QuitOnScene();
    QuitOnScene(const QuitOnScene&) = delete;
    QuitOnScene& operator=(const QuitOnScene&) = delete;

private:
    std::string _sceneName;
    rx::Disposable _loaded;
};
