#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "tutorial/ParticleTutorial.h"

// Marks a control with a backdrop: a copy of `EmptyBackdropTemplate` named "TutorBack" behind
// the control's other children, showing the control's own sprite at its own size. The
// control is either the real one or a copy of it laid over the splash.
class BackdropTutorial : public ParticleTutorial {
public:
    static constexpr const char* BACKDROP_NAME = "TutorBack";
    static constexpr const char* SHOP_WINDOW_PATH = "Canvas/Windows Container/Shop/Window/Window";

    struct Element {
        // A full path.
        const char* Path;
        // The copy's name; none: the element itself is marked.
        const char* CopyName;
        // The copy is placed at a fixed spot (else where the element shows).
        bool Placed;
    };

    explicit BackdropTutorial(const Element& element) : _element(element) {}

    engine::GameObject* EmptyBackdropTemplate() const { return _emptyBackdropTemplate.Get(); }
    void SetEmptyBackdropTemplate(engine::GameObject* value) {
        _emptyBackdropTemplate = engine::Ref<engine::GameObject>(value);
    }
    engine::GameObject* Backdrop() const { return _backdrop.Get(); }
    engine::GameObject* Copy() const { return _copy.Get(); }

    void Visit(engine::Visitor& visitor) override;

protected:
    void _DoAdditionalThingsPre() override;
    void OnDisable() override;

private:
    // Null when the element shows no image or there is no template.
    engine::GameObject* MakeBackdrop(engine::GameObject* element) const;

    const Element& _element;
    engine::Ref<engine::GameObject> _emptyBackdropTemplate;
    engine::Ref<engine::GameObject> _copy;
    engine::Ref<engine::GameObject> _backdrop;
};

class ChestsCategoryTutorial : public BackdropTutorial {
public:
    static constexpr Element ELEMENT{
        "Canvas/Windows Container/Shop/Window/Window/ScrollGroups/View/Content/GroupItem (1)",
        "ChestsCategoryTutor", false};
    ChestsCategoryTutorial() : BackdropTutorial(ELEMENT) {}
};

class PetsCategoryTutorial : public BackdropTutorial {
public:
    static constexpr Element ELEMENT{
        "Canvas/Windows Container/Shop/Window/Window/ScrollGroups/View/Content/GroupItem",
        "PetsCategoryTutor", true};
    PetsCategoryTutorial() : BackdropTutorial(ELEMENT) {}
};

class SwitchToTalentsTutorial : public BackdropTutorial {
public:
    static constexpr Element ELEMENT{"Canvas/Windows Container/Barrack/Window/Tabs/Talants", nullptr, false};
    SwitchToTalentsTutorial() : BackdropTutorial(ELEMENT) {}
};

class SwitchToDailyQuestsTutorial : public BackdropTutorial {
public:
    static constexpr Element ELEMENT{"Canvas/Windows Container/Quests/Window/FilterTab/DailyContainer",
                                     nullptr, false};
    SwitchToDailyQuestsTutorial() : BackdropTutorial(ELEMENT) {}
};
