#pragma once

#include <string>

#include "core/storage/NotificationState.h"
#include "rx/Observable.h"

// What the barrack asks of the town's barrack badge service: the badge states of a
// creature's cell and tabs, the announcements of creatures whose news changed (the one
// announced last arrives at once on subscription), and the reports of what was seen.
class IBarrackNews {
public:
    virtual ~IBarrackNews() = default;
    virtual rx::Observable<std::string> BarrackCreatureNews() const = 0;
    virtual NotificationState GetAssessmentForCreature(const std::string& id) const = 0;
    virtual NotificationState GetAssessmentForCreatureGradesAndEvolutionTab(const std::string& id) const = 0;
    virtual NotificationState GetAssessmentForCreatureTalentsTab(const std::string& id) const = 0;
    virtual void SeeCreatureGradesAndEvolutionInBarrack(const std::string& id) = 0;
    virtual void SeeCreatureTalentsInBarrack(const std::string& id) = 0;
};
