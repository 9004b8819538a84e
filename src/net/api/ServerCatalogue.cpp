/*
 * Expands the procedure table into lists that can be read at run time, one for the ServerRequest
 * operations and one for the direct procedures, and adds a short handwritten list of topics. Each
 * procedure entry pairs its names and argument descriptions with a pointer to a ParseAs
 * instantiation, so a caller can convert an answer without knowing the record type at compile
 * time. The response headers are needed because ParseAs must see each answer record complete.
 */
#include "net/api/ServerCatalogue.h"

#include "net/api/BaseResponse.h"
#include "net/api/BattleBattleOnConnectResponse.h"
#include "net/api/ChatEventsResponse.h"
#include "net/api/ChatGetChatsResponse.h"
#include "net/api/GuildCreateNameExistResponse.h"
#include "net/api/GuildsGetGuildInfoResponse.h"
#include "net/api/GuildsListResponse.h"
#include "net/api/GuildsMemberJoinResponse.h"
#include "net/api/GuildsRatingListResponse.h"
#include "net/api/LeaderboardTopResponse.h"
#include "net/api/LinkResponse.h"
#include "net/api/ProfileAchievementsGetResponse.h"
#include "net/api/ProfileAchievementsGetRewardResponse.h"
#include "net/api/ProfileCreaturesCreatureSkillTreeResponse.h"
#include "net/api/ProfileDailyRewardDailyRewardListResponse.h"
#include "net/api/ProfileDailyRewardDailyRewardTakeResponse.h"
#include "net/api/ProfileDebugBattleWonResponse.h"
#include "net/api/ProfileEventsResponse.h"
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
#include "net/api/RecipeCheckResponse.h"
#include "net/api/ServerProcedureTable.h"
#include "net/api/ServerTopics.h"
#include "net/api/WorldConfigResponse.h"
#include "net/api/WorldConfigVersionResponse.h"

#include <boost/json/value.hpp>

namespace {

// Gives every record's conversion the same signature, so that its address fits
// Procedure::ParseAnswer. Parsing finishes before the heap object is made, and an exception from
// it reaches the caller. The result is destroyed through a BaseResponse pointer, so derived
// records depend on a virtual destructor there.
template <class Record>
std::unique_ptr<BaseResponse> ParseAs(const boost::json::value& data) {
    return std::make_unique<Record>(BaseResponse::Parse<Record>(data));
}

}  // namespace

#define KESTROM_DESCRIBE_ARGUMENT(ctx, argument) KESTROM_DESCRIBE_ARGUMENT_I argument
// The table's type word is used directly as an enumerator: (Int, count, "count") becomes
// Argument{"count", ArgumentKind::Int}. A type word absent from ArgumentKind therefore does not
// compile.
#define KESTROM_DESCRIBE_ARGUMENT_I(Type, name, key) Argument{key, ArgumentKind::Type},
#define KESTROM_DESCRIBE_PROCEDURE(Operation, Name, Record, ...)                                  \
    Procedure{#Operation, Name, Record::RecordName,                                               \
              std::vector<Argument>{KESTROM_FOR_EACH(KESTROM_DESCRIBE_ARGUMENT, _, __VA_ARGS__)}, \
              &ParseAs<Record>},

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. Initialization of a local static is thread-safe.
const std::vector<ServerCatalogue::Procedure>& ServerCatalogue::Requests() {
    static const std::vector<Procedure> requests{KESTROM_SERVER_REQUESTS(KESTROM_DESCRIBE_PROCEDURE)};
    return requests;
}

const std::vector<ServerCatalogue::Procedure>& ServerCatalogue::DirectProcedures() {
    static const std::vector<Procedure> procedures{KESTROM_DIRECT_PROCEDURES(KESTROM_DESCRIBE_PROCEDURE)};
    return procedures;
}

const std::vector<ServerCatalogue::Topic>& ServerCatalogue::Topics() {
    // These rows do not come from the table, so a new topic must be added by hand. The battle row
    // names its record by a literal, which does not follow a change of any RecordName.
    static const std::vector<Topic> topics{
        {ServerTopics::BATTLE, "MEventsResponse"},
        {ServerTopics::CHAT, ChatEventsResponse::RecordName},
        {ServerTopics::PLAYER, ProfileEventsResponse::RecordName},
    };
    return topics;
}
