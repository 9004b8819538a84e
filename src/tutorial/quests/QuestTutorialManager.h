#pragma once

#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Transform.h"
#include "rx/CompositeDisposable.h"
#include "tutorial/TutorialSplashInfo.h"

class TutorialContainer;

// The base of the managers that lead a new player through the early quests. A manager looks
// at its quest, its scene ("Town" or "Map") and its per-player step flags when it starts and
// at every change of the quests, and then shows a single splash or arms a window part with a
// container whose set shows when the part is opened. The flags are booleans in the client
// data, written only to true; a manager whose tutorial is over removes its object.
class QuestTutorialManager : public engine::MonoBehaviour {
public:
    static constexpr const char* TOWN = "Town";
    static constexpr const char* MAP = "Map";
    static constexpr const char* MISSING_WARNING = "[Tutorial] {0}: not found {1}";

    enum class QuestState { Open, Done, Absent };
    // The first mission quest with that id.
    static QuestState MissionState(const std::string& questId);
    // A daily quest with that id held with that completion.
    static bool HoldsDaily(const std::string& questId, bool completed);
    // Absent, unreadable or false: false; true or any number but 0: true.
    static bool ReadFlag(const std::string& key);
    static void WriteFlag(const std::string& key);

    // The check, also run by every change of the quests.
    virtual void Check() = 0;

protected:
    void Start() override;
    void OnDestroy() override;

    const std::string& SceneName() const;
    // Shows the splash at once under the tutorials child of the default canvas, unregistered.
    static void Show(const TutorialSplashInfo& splash);
    // If the flag is false: shows the splash and writes the flag.
    static void Once(const std::string& flag, const TutorialSplashInfo& splash);
    // The window part at `path` below the default canvas (null when missing).
    static engine::Transform* Part(const std::string& path);
    // A new container on the part at `path` with the set (null and a warning when the part
    // is missing). `nameFirst` names it before its set is given.
    TutorialContainer* Arm(const std::string& path, std::vector<TutorialSplashInfo> splashes,
                           const std::string& nameFirst = {});
    // Registers the container's set at once, as a new enable does.
    static void Rearm(TutorialContainer* container);
    void Warn(const std::string& missing) const;
    // Removes the manager's object; the check stops there.
    void DestroyManager();

    // Subscriptions that live as long as the manager.
    rx::CompositeDisposable _lifetime;

private:
    void RunCheck();
};
