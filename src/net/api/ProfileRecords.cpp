/*
 * Supplies the JSON conversions of the player profile, the creature skill tree and the battle
 * connection, with many of the records nested in them. Just three of the types are whole answers;
 * the others are Subclass records. As in the other record sources, the headers hold the fields and
 * keys, and each included record has one macro line.
 */
#include "net/api/RecordJsonConversion.h"

#include "net/api/BattleBattleOnConnectResponse.h"
#include "net/api/ProfileCreaturesCreatureSkillTreeResponse.h"
#include "net/api/ProfileGetInfoResponse.h"
#include "net/api/SubclassActiveskills.h"
#include "net/api/SubclassBattleControl.h"
#include "net/api/SubclassBattleCreatures.h"
#include "net/api/SubclassBattleScrolls.h"
#include "net/api/SubclassBranchPosition.h"
#include "net/api/SubclassBuildingLimits.h"
#include "net/api/SubclassCostReset.h"
#include "net/api/SubclassCreaturesTownInfo.h"
#include "net/api/SubclassCurrentGradeSlots.h"
#include "net/api/SubclassDemand.h"
#include "net/api/SubclassEvolution.h"
#include "net/api/SubclassNodeData.h"
#include "net/api/SubclassPlayerData.h"
#include "net/api/SubclassReplayCreatures.h"
#include "net/api/SubclassReplayInfo.h"
#include "net/api/SubclassReplayTeams.h"
#include "net/api/SubclassResistance.h"
#include "net/api/SubclassSkills.h"
#include "net/api/SubclassStatusEffects.h"
#include "net/api/SubclassTalent.h"
#include "net/api/SubclassVipInfo.h"

// A record's parts can be converted in another source: ProfileGetInfoResponse holds
// SubclassBuildingLimits and SubclassVipInfo, listed next, but also SubclassUser, whose line is in
// CommonRecords.cpp. SubclassCreaturesTownInfo serves both the skill tree answer and
// ProfileEventsResponse, so a change to its fields reaches both.
KESTROM_RECORD_CONVERSIONS(ProfileGetInfoResponse)
KESTROM_RECORD_CONVERSIONS(SubclassBuildingLimits)
KESTROM_RECORD_CONVERSIONS(SubclassVipInfo)
KESTROM_RECORD_CONVERSIONS(ProfileCreaturesCreatureSkillTreeResponse)
KESTROM_RECORD_CONVERSIONS(SubclassCreaturesTownInfo)
KESTROM_RECORD_CONVERSIONS(SubclassActiveskills)
KESTROM_RECORD_CONVERSIONS(SubclassResistance)
KESTROM_RECORD_CONVERSIONS(SubclassCostReset)
KESTROM_RECORD_CONVERSIONS(SubclassCurrentGradeSlots)
KESTROM_RECORD_CONVERSIONS(SubclassEvolution)
KESTROM_RECORD_CONVERSIONS(SubclassNodeData)
KESTROM_RECORD_CONVERSIONS(SubclassBranchPosition)
KESTROM_RECORD_CONVERSIONS(SubclassDemand)
KESTROM_RECORD_CONVERSIONS(SubclassTalent)
KESTROM_RECORD_CONVERSIONS(BattleBattleOnConnectResponse)
KESTROM_RECORD_CONVERSIONS(SubclassPlayerData)
KESTROM_RECORD_CONVERSIONS(SubclassBattleCreatures)
KESTROM_RECORD_CONVERSIONS(SubclassStatusEffects)
KESTROM_RECORD_CONVERSIONS(SubclassBattleControl)
KESTROM_RECORD_CONVERSIONS(SubclassBattleScrolls)
KESTROM_RECORD_CONVERSIONS(SubclassSkills)
KESTROM_RECORD_CONVERSIONS(SubclassReplayInfo)
KESTROM_RECORD_CONVERSIONS(SubclassReplayTeams)
KESTROM_RECORD_CONVERSIONS(SubclassReplayCreatures)
