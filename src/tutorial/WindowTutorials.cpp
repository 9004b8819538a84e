#include "tutorial/WindowTutorials.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "tutorial/SplashContent.h"
#include "tutorial/TutorialContainer.h"
#include "tutorial/TutorialManager.h"
#include "ui/hooks/TutorialSplashes.h"
#include "ui/windows/CanvasFinder.h"

const std::vector<WindowTutorials::Entry>& WindowTutorials::Windows() {
    static const std::vector<Entry> windows = {
        {"Windows Container/Quests Window", "quests_help"},
        {"Windows Container/Mailbox", "mailbox_help"},
        {"Windows Container/Mission Window", "mission_help"},
        {"Windows Container/Barrack", "barrack_help"},
        {"Windows Container/Magic Tower", "craft_help"},
        {"Windows Container/Inventory", "inventory_help"},
        {"Team Manager", "team_help", true},
    };
    return windows;
}

void WindowTutorials::Install() {
    SplashContent::Register();
    TutorialSplashes::SetAction([] { TutorialManager::Instance()->ShowSplashes(); });
    engine::SceneManager::sceneLoaded().Add([](engine::Scene, engine::LoadSceneMode) {
        if (engine::Canvas* canvas = CanvasFinder::DefaultCanvas()) Attach(canvas->transform());
    });
}

void WindowTutorials::Attach(engine::Transform* canvas) {
    if (!canvas) return;
    for (const Entry& entry : Windows()) {
        engine::Transform* window = canvas->Find(entry.Path);
        if (!window || window->GetComponent<TutorialContainer>()) continue;
        engine::GameObject* object = window->gameObject();
        // The windows are built hidden, so the container wakes with its set at the first
        // show; one already showing registers from its next show on.
        auto* container = object->AddComponent<TutorialContainer>();
        // Under its window: a window woken for its set-up before the window manager opens it
        // gets its splash over it, not in its way.
        const std::string shownAs = object->name() + (entry.Copied ? COPY_SUFFIX : "");
        container->SetSplashes(std::vector<TutorialSplashInfo>{{entry.SplashId, SPLASH_LEVEL, shownAs}});
        if (container->ContainerName().empty()) container->SetContainerName(object->name());
    }
}
