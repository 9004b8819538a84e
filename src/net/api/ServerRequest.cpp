/*
 * Turns each entry of the KESTROM_SERVER_REQUESTS table into the body of a ServerRequest method. A
 * method passes its arguments to the ServerCalls function of the same name, which gives a
 * ServerCall, and Send hands that call's procedure and arguments to the MainServerService
 * instance. The class header only forward-declares the answer records, so their full definitions
 * are included here, where CallFunc is instantiated with them; a table entry with a new record
 * needs its header here too.
 */
#include "net/api/ServerRequest.h"

#include "net/MainServerService.h"
#include "net/api/BaseResponse.h"
#include "net/api/BattleBattleOnConnectResponse.h"
#include "net/api/ChatGetChatsResponse.h"
#include "net/api/GuildCreateNameExistResponse.h"
#include "net/api/GuildsGetGuildInfoResponse.h"
#include "net/api/GuildsListResponse.h"
#include "net/api/GuildsMemberJoinResponse.h"
#include "net/api/GuildsRatingListResponse.h"
#include "net/api/LeaderboardTopResponse.h"
#include "net/api/ProfileAchievementsGetResponse.h"
#include "net/api/ProfileAchievementsGetRewardResponse.h"
#include "net/api/ProfileCreaturesCreatureSkillTreeResponse.h"
#include "net/api/ProfileDailyRewardDailyRewardListResponse.h"
#include "net/api/ProfileDailyRewardDailyRewardTakeResponse.h"
#include "net/api/ProfileDebugBattleWonResponse.h"
#include "net/api/ProfileGetClientDataResponse.h"
#include "net/api/ProfileGetInfoResponse.h"
#include "net/api/ProfileGetLocaleResponse.h"
#include "net/api/ProfileGetQuestRewardResponse.h"
#include "net/api/ProfileGetQuestsAndAchievementsResponse.h"
#include "net/api/ProfileGuildGetBossesListResponse.h"
#include "net/api/ProfileGuildStartBossBattleResponse.h"
#include "net/api/ProfileIsDebugResponse.h"
#include "net/api/ProfileItemsGetResponse.h"
#include "net/api/ProfileItemsMidasResponse.h"
#include "net/api/ProfileMailGetResponse.h"
#include "net/api/ProfileMapBattleEnterResponse.h"
#include "net/api/ProfileMapGetResponse.h"
#include "net/api/ProfileMapMarkerGetResponse.h"
#include "net/api/ProfileMissionQuestsIsQuestCompletedResponse.h"
#include "net/api/ProfilePlayerStatusResponse.h"
#include "net/api/ProfilePvPStatusResponse.h"
#include "net/api/ProfileShopBuyItemResponse.h"
#include "net/api/ProfileTestBattlesBattleEnterResponse.h"
#include "net/api/ProfileTestBattlesGetResponse.h"
#include "net/api/ProfileTownUpgradeViewResponse.h"
#include "net/api/ProfileTownViewResponse.h"
#include "net/api/ServerCalls.h"

#include <utility>
#include "net/api/WorldConfigResponse.h"
#include "net/api/WorldConfigVersionResponse.h"

namespace {

// Record can't be deduced from the call, so each caller names it. Progress is off unless asked
// for, which keeps the table's requests fit for a batch.
template <class Record>
rx::Observable<Record> Send(const ServerCall& call, bool receiveProgress = false) {
    return SessionService<MainServerService>::Instance().CallFunc<Record>(call.Procedure, call.Arguments,
                                                                          receiveProgress);
}

}  // namespace

// The variadic part is the argument list, expanded twice: first as the parameters of the method,
// then as the moved arguments of the ServerCalls function, so both keep the same order.
#define KESTROM_DEFINE_REQUEST(Operation, Procedure, Record, ...)                                   \
    rx::Observable<Record> ServerRequest::Operation(                                                \
        KESTROM_FOR_EACH_LIST(KESTROM_ARGUMENT_PARAMETER, _, __VA_ARGS__)) {                        \
        return Send<Record>(                                                                        \
            ServerCalls::Operation(KESTROM_FOR_EACH_LIST(KESTROM_ARGUMENT_MOVED, _, __VA_ARGS__))); \
    }
KESTROM_SERVER_REQUESTS(KESTROM_DEFINE_REQUEST)

rx::Observable<ProfilePvPStatusResponse> ServerRequest::ProfilePvpRandomEnterProgressive(
    KESTROM_ARGUMENT_TYPE_TextList teamList) {
    // Reuses the ServerCalls function of the plain request; the true turns on receiveProgress,
    // which the table's methods leave at false.
    return Send<ProfilePvPStatusResponse>(ServerCalls::ProfilePvpRandomEnter(std::move(teamList)), true);
}
