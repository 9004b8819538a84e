#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "tutorial/TutorialSplashInfo.h"

class TutorialManager;

// Carries a splash set for the window (or part of one) it sits on: registered with the
// tutorial stack while enabled, and shown by itself at the first enable per player, which
// the player's client data records under "TutorialContainer." + its name.
class TutorialContainer : public engine::MonoBehaviour {
public:
    static constexpr const char* KEY_PREFIX = "TutorialContainer.";
    static constexpr const char* TUTORIALS_CONTAINER = "Tutorials Container";
    static constexpr int DEFAULT_SPLASHES_ID = -1;
    static constexpr int SHOWN = 1;
    static constexpr int NOT_SHOWN = -1;
    static constexpr const char* UNREADABLE_FLAG_WARNING =
        "[Tutorial] the flag {0} is unreadable, read as not shown: {1}";

    virtual std::optional<std::vector<TutorialSplashInfo>> GetSplashes() const { return _splashes; }
    // Taken up at the next enable.
    void SetSplashes(std::optional<std::vector<TutorialSplashInfo>> splashes) {
        _splashes = std::move(splashes);
    }
    void ResetIsShownFlag();

    const std::string& ContainerName() const { return _containerName; }
    void SetContainerName(std::string name);

    int SplashesId() const { return _splashesId; }
    engine::Transform* Container() const { return _container.Get(); }
    void SetContainer(engine::Transform* container) {
        _container = engine::Ref<engine::Transform>(container);
    }

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    std::string FlagKey() const { return KEY_PREFIX + _containerName; }
    static int ReadFlag(const std::string& key);
    static void WriteFlag(const std::string& key, int value);
    TutorialManager* Manager();

    engine::Ref<engine::Transform> _container;
    std::optional<std::vector<TutorialSplashInfo>> _splashes;
    std::string _containerName;
    int _splashesId = DEFAULT_SPLASHES_ID;
    engine::Ref<TutorialManager> _tutorialManager;
};
