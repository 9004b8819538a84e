/*
 * Stores the view links handed over in one bundle, passes title and badge updates on to them, and
 * reports the links to an engine visitor. A missing part is tolerated: the setters then do
 * nothing.
 */
#include "creatures/Barrack.h"

#include "engine/core/Visitor.h"

// Replaces every link, so a field left null in the parts clears the one held before.
void Barrack::Configure(const Parts& parts) {
    _creatureDescriptionAndCharacteristicsInfo = parts.Description;
    _creatureGradesAndEvolutionsInfo = parts.GradesAndEvolutions;
    _creaturesGrid = parts.CreaturesGrid;
    _creatureSkills = parts.Skills;
    _talents = parts.Talents;
    _title = parts.Title;
    _talentNotice = parts.TalentNotice;
    _gradeNotice = parts.GradeNotice;
    _talentTabToggle = parts.TalentTabToggle;
    _gradeAndEvolutionTabToggle = parts.GradesAndEvolutionTabToggle;
}

// Looked up by interface on each call, so the object may carry whichever component implements it;
// null also when it carries none.
IBarrackTalents* Barrack::Talents() const {
    return _talents ? _talents->GetComponent<IBarrackTalents>() : nullptr;
}

void Barrack::SetTitle(const std::string& key) {
    if (_title) _title->SetKeyLocalization(key);
}

void Barrack::SetTalentBuyAvailable(NotificationState state) {
    if (_talentNotice) _talentNotice->Setup(state);
}

void Barrack::SetGradeUpAvailable(NotificationState state) {
    if (_gradeNotice) _gradeNotice->Setup(state);
}

// The base class reports first, then the ten links, under their field names.
void Barrack::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_creatureDescriptionAndCharacteristicsInfo",
                      _creatureDescriptionAndCharacteristicsInfo);
    visitor.Reference("_creatureGradesAndEvolutionsInfo", _creatureGradesAndEvolutionsInfo);
    visitor.Reference("_creaturesGrid", _creaturesGrid);
    visitor.Reference("_creatureSkills", _creatureSkills);
    visitor.Reference("_talents", _talents);
    visitor.Reference("_title", _title);
    visitor.Reference("_talentNotice", _talentNotice);
    visitor.Reference("_gradeNotice", _gradeNotice);
    visitor.Reference("_talentTabToggle", _talentTabToggle);
    visitor.Reference("_gradeAndEvolutionTabToggle", _gradeAndEvolutionTabToggle);
}
