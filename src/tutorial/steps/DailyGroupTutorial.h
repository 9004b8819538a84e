#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "tutorial/ParticleTutorial.h"

// Lays a copy of the quests window's daily group over the splash where the group shows,
// outside the toggle group's layout so that the layout leaves it there.
class DailyGroupTutorial : public ParticleTutorial {
public:
    static constexpr const char* DUBLICATE_PATH =
        "Windows Container/Quests/Window/Quests/QuestItems/Scroll Rect/Viewport/ToggleGroup/DailyGrid";
    static constexpr const char* PARENT_PATH =
        "Windows Container/Quests/Window/Quests/QuestItems/Scroll Rect/Viewport/ToggleGroup";
    static constexpr const char* COPY_NAME = "DailyGroupTutor";
    static constexpr const char* FIRST_CHILD_NAME = "Diblicate";

    engine::GameObject* Dublicate() const { return _dublicate.Get(); }

protected:
    void _DoAdditionalThingsPre() override;
    void OnDisable() override;

private:
    engine::Ref<engine::GameObject> _dublicate;
};
