/*
 * Generates the compiled JSON reading and writing code for one group of records: quests,
 * achievements, map, mail, town, daily rewards, leaderboard and events. Sources that include only
 * RecordJson.h see FromJson and ToJson without bodies, so for these records they link against the
 * instantiations made here. The field lists come from the record headers and the conversion rules
 * from RecordJsonConversion.h, so a change to either takes effect when this source is rebuilt.
 */
#include "net/api/RecordJsonConversion.h"

#include "net/api/LeaderboardTopResponse.h"
#include "net/api/ProfileAchievementsGetResponse.h"
#include "net/api/ProfileAchievementsGetRewardResponse.h"
#include "net/api/ProfileDailyRewardDailyRewardListResponse.h"
#include "net/api/ProfileEventsResponse.h"
#include "net/api/ProfileGetQuestsAndAchievementsResponse.h"
#include "net/api/ProfileMailGetResponse.h"
#include "net/api/ProfileMapGetResponse.h"
#include "net/api/ProfileTownUpgradeViewResponse.h"
#include "net/api/ProfileTownViewResponse.h"
#include "net/api/SubclassAchievementGroups.h"
#include "net/api/SubclassAchievements.h"
#include "net/api/SubclassBaseQuest.h"
#include "net/api/SubclassBuildingUpgrade.h"
#include "net/api/SubclassBuildings.h"
#include "net/api/SubclassCompany.h"
#include "net/api/SubclassDailyOrder.h"
#include "net/api/SubclassDailyQuest.h"
#include "net/api/SubclassDailyRewards.h"
#include "net/api/SubclassDecorations.h"
#include "net/api/SubclassMail.h"
#include "net/api/SubclassMailContent.h"
#include "net/api/SubclassMarkers.h"
#include "net/api/SubclassMissionQuest.h"
#include "net/api/SubclassTaskLocations.h"
#include "net/api/SubclassTasks.h"
#include "net/api/SubclassTopPlayers.h"
#include "net/api/SubclassTownUpgrades.h"

// A nested record converts through Detail::Read and Detail::Write, which are instantiated
// implicitly, so its own line serves direct FromJson or ToJson calls. C++ allows one explicit
// instantiation definition per record in the whole program, so a name listed here must not be
// repeated in another source. The record type must be complete at this point, which is why its
// header is included above.
KESTROM_RECORD_CONVERSIONS(ProfileGetQuestsAndAchievementsResponse)
KESTROM_RECORD_CONVERSIONS(ProfileAchievementsGetResponse)
KESTROM_RECORD_CONVERSIONS(ProfileAchievementsGetRewardResponse)
KESTROM_RECORD_CONVERSIONS(SubclassBaseQuest)
KESTROM_RECORD_CONVERSIONS(SubclassMissionQuest)
KESTROM_RECORD_CONVERSIONS(SubclassDailyQuest)
KESTROM_RECORD_CONVERSIONS(SubclassDailyOrder)
KESTROM_RECORD_CONVERSIONS(SubclassTasks)
KESTROM_RECORD_CONVERSIONS(SubclassTaskLocations)
KESTROM_RECORD_CONVERSIONS(SubclassAchievements)
KESTROM_RECORD_CONVERSIONS(SubclassAchievementGroups)
KESTROM_RECORD_CONVERSIONS(ProfileMapGetResponse)
KESTROM_RECORD_CONVERSIONS(SubclassCompany)
KESTROM_RECORD_CONVERSIONS(SubclassMarkers)
KESTROM_RECORD_CONVERSIONS(ProfileMailGetResponse)
KESTROM_RECORD_CONVERSIONS(SubclassMail)
KESTROM_RECORD_CONVERSIONS(SubclassMailContent)
KESTROM_RECORD_CONVERSIONS(ProfileTownViewResponse)
KESTROM_RECORD_CONVERSIONS(SubclassBuildings)
KESTROM_RECORD_CONVERSIONS(SubclassDecorations)
KESTROM_RECORD_CONVERSIONS(ProfileTownUpgradeViewResponse)
KESTROM_RECORD_CONVERSIONS(SubclassTownUpgrades)
KESTROM_RECORD_CONVERSIONS(SubclassBuildingUpgrade)
KESTROM_RECORD_CONVERSIONS(ProfileDailyRewardDailyRewardListResponse)
KESTROM_RECORD_CONVERSIONS(SubclassDailyRewards)
KESTROM_RECORD_CONVERSIONS(LeaderboardTopResponse)
KESTROM_RECORD_CONVERSIONS(SubclassTopPlayers)
KESTROM_RECORD_CONVERSIONS(ProfileEventsResponse)
