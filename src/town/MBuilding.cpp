/*
 * Turns a server record into observable properties; the constructor and Update use the same two
 * helpers, so both read the lock alike.
 */
#include "town/MBuilding.h"

#include "core/text/LocalizationService.h"

MBuilding::MBuilding(const SubclassBuildings& record)
    : Id(record.Id),
      IsLocked(IsLockedRecord(record)),
      Level(record.Level),
      LockedDescription(LockedText(record)),
      Name(record.Name) {}

bool MBuilding::IsLockedRecord(const SubclassBuildings& record) {
    return !record.Locked.Description.empty();
}

std::string MBuilding::LockedText(const SubclassBuildings& record) {
    if (!IsLockedRecord(record)) return std::string();
    return LocalizationService::Instance().GetDescriptions(record.Locked.Description);
}

// The record's id is not compared, so the caller must pass the same building's record. The upgrade
// offer stays as it was.
void MBuilding::Update(const SubclassBuildings& record) {
    IsLocked.SetValue(IsLockedRecord(record));
    Level.SetValue(record.Level);
    LockedDescription.SetValue(LockedText(record));
    Name.SetValue(record.Name);
}
