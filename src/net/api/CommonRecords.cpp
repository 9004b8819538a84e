/*
 * Supplies the JSON conversions of the simpler answers and of small records that other records
 * hold. The fields and their JSON keys are declared in the included headers, and one macro line
 * here per included record turns such a declaration into conversions. A new or renamed field is
 * therefore a change to the header alone, while a new record needs both its include and its own
 * line.
 */
#include "net/api/RecordJsonConversion.h"

#include "net/api/ProfileDailyRewardDailyRewardTakeResponse.h"
#include "net/api/ProfileDebugBattleWonResponse.h"
#include "net/api/ProfileGetClientDataResponse.h"
#include "net/api/ProfileGetLocaleResponse.h"
#include "net/api/ProfileGetQuestRewardResponse.h"
#include "net/api/ProfileGuildStartBossBattleResponse.h"
#include "net/api/ProfileIsDebugResponse.h"
#include "net/api/ProfileItemsGetResponse.h"
#include "net/api/ProfileItemsMidasResponse.h"
#include "net/api/ProfileMapBattleEnterResponse.h"
#include "net/api/ProfileMapMarkerGetResponse.h"
#include "net/api/ProfileMissionQuestsIsQuestCompletedResponse.h"
#include "net/api/ProfilePlayerStatusResponse.h"
#include "net/api/ProfilePvPStatusResponse.h"
#include "net/api/ProfileShopBuyItemResponse.h"
#include "net/api/ProfileTestBattlesBattleEnterResponse.h"
#include "net/api/ProfileTestBattlesGetResponse.h"
#include "net/api/SubclassDialogs.h"
#include "net/api/SubclassFromMissions.h"
#include "net/api/SubclassLocked.h"
#include "net/api/SubclassParentPosition.h"
#include "net/api/SubclassPosition.h"
#include "net/api/SubclassReward.h"
#include "net/api/SubclassSlot.h"
#include "net/api/SubclassSpend.h"
#include "net/api/SubclassUser.h"
#include "net/api/WorldConfigVersionResponse.h"

// SubclassReward is shared: several answers below hold a list of it, and so does
// LeaderboardTopResponse. Records with the same shape still need a line each, because the macro
// works on one type: four answers below carry just a "battle_id" of their own.
// ProfileMapMarkerGetResponse adds no field to BaseResponse and is listed all the same. The lines
// end without a semicolon.
KESTROM_RECORD_CONVERSIONS(SubclassReward)
KESTROM_RECORD_CONVERSIONS(SubclassSpend)
KESTROM_RECORD_CONVERSIONS(SubclassUser)
KESTROM_RECORD_CONVERSIONS(SubclassSlot)
KESTROM_RECORD_CONVERSIONS(SubclassPosition)
KESTROM_RECORD_CONVERSIONS(SubclassParentPosition)
KESTROM_RECORD_CONVERSIONS(SubclassLocked)
KESTROM_RECORD_CONVERSIONS(SubclassFromMissions)
KESTROM_RECORD_CONVERSIONS(SubclassDialogs)
KESTROM_RECORD_CONVERSIONS(ProfilePlayerStatusResponse)
KESTROM_RECORD_CONVERSIONS(ProfileIsDebugResponse)
KESTROM_RECORD_CONVERSIONS(ProfileGetLocaleResponse)
KESTROM_RECORD_CONVERSIONS(ProfileGetClientDataResponse)
KESTROM_RECORD_CONVERSIONS(ProfileItemsGetResponse)
KESTROM_RECORD_CONVERSIONS(ProfileItemsMidasResponse)
KESTROM_RECORD_CONVERSIONS(ProfileShopBuyItemResponse)
KESTROM_RECORD_CONVERSIONS(ProfileGetQuestRewardResponse)
KESTROM_RECORD_CONVERSIONS(ProfileDailyRewardDailyRewardTakeResponse)
KESTROM_RECORD_CONVERSIONS(ProfileDebugBattleWonResponse)
KESTROM_RECORD_CONVERSIONS(ProfilePvPStatusResponse)
KESTROM_RECORD_CONVERSIONS(ProfileMapBattleEnterResponse)
KESTROM_RECORD_CONVERSIONS(ProfileGuildStartBossBattleResponse)
KESTROM_RECORD_CONVERSIONS(ProfileTestBattlesBattleEnterResponse)
KESTROM_RECORD_CONVERSIONS(ProfileTestBattlesGetResponse)
KESTROM_RECORD_CONVERSIONS(ProfileMissionQuestsIsQuestCompletedResponse)
KESTROM_RECORD_CONVERSIONS(ProfileMapMarkerGetResponse)
KESTROM_RECORD_CONVERSIONS(WorldConfigVersionResponse)
