/*
 * Gives the barrack's presenter one place to reach the window's panels, grid and tab toggles and
 * to set its title and badges. Configure fills the links once the window's objects exist, and the
 * getters then return plain pointers. A link is an engine::Ref, which reads as null when unset or
 * when its object is destroyed, so callers check before use.
 */
#pragma once

#include <string>

#include "core/storage/NotificationState.h"
#include "creatures/CreatureDescriptionAndCharacteristics.h"
#include "creatures/CreatureGradesAndEvolutions.h"
#include "creatures/CreatureSkills.h"
#include "creatures/IBarrackTalents.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Toggle.h"
#include "ui/text/VLocalizationText.h"
#include "ui/widgets/UIWithNotice.h"

// The barrack window's root view: its panels, its creature grid, its tabs and their badges.
class Barrack : public engine::MonoBehaviour {
public:
    // Bundles the links so that a builder can fill them one by one while it makes the window; a
    // field left null means the part is absent.
    struct Parts {
        CreatureDescriptionAndCharacteristics* Description = nullptr;
        CreatureGradesAndEvolutions* GradesAndEvolutions = nullptr;
        engine::Transform* CreaturesGrid = nullptr;
        CreatureSkills* Skills = nullptr;
        // The object carrying the talents tab's views (IBarrackTalents).
        engine::GameObject* Talents = nullptr;
        VLocalizationText* Title = nullptr;
        UIWithNotice* TalentNotice = nullptr;
        UIWithNotice* GradeNotice = nullptr;
        engine::Toggle* TalentTabToggle = nullptr;
        engine::Toggle* GradesAndEvolutionTabToggle = nullptr;
    };
    void Configure(const Parts& parts);

    CreatureDescriptionAndCharacteristics* CreatureDescriptionAndCharacteristicsInfo() const {
        return _creatureDescriptionAndCharacteristicsInfo.Get();
    }
    CreatureGradesAndEvolutions* CreatureGradesAndEvolutionsInfo() const {
        return _creatureGradesAndEvolutionsInfo.Get();
    }
    engine::Transform* CreaturesGrid() const { return _creaturesGrid.Get(); }
    ::CreatureSkills* CreatureSkills() const { return _creatureSkills.Get(); }
    // Null while no talents views are placed.
    IBarrackTalents* Talents() const;
    // Takes a localization key rather than finished text.
    void SetTitle(const std::string& key);
    void SetTalentBuyAvailable(NotificationState state);
    void SetGradeUpAvailable(NotificationState state);
    engine::Toggle* TalentTabToggle() const { return _talentTabToggle.Get(); }
    engine::Toggle* GradesAndEvolutionTabToggle() const { return _gradeAndEvolutionTabToggle.Get(); }

    void Visit(engine::Visitor& visitor) override;

private:
    engine::Ref<CreatureDescriptionAndCharacteristics> _creatureDescriptionAndCharacteristicsInfo;
    engine::Ref<CreatureGradesAndEvolutions> _creatureGradesAndEvolutionsInfo;
    engine::Ref<engine::Transform> _creaturesGrid;
    // The leading :: is needed because the getter of the same name hides the class inside this
    // scope.
    engine::Ref<::CreatureSkills> _creatureSkills;
    // Keeps the object, not the interface, which Talents() looks up on demand.
    engine::Ref<engine::GameObject> _talents;
    engine::Ref<VLocalizationText> _title;
    engine::Ref<UIWithNotice> _talentNotice;
    engine::Ref<UIWithNotice> _gradeNotice;
    engine::Ref<engine::Toggle> _talentTabToggle;
    engine::Ref<engine::Toggle> _gradeAndEvolutionTabToggle;
};
