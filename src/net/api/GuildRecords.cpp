/*
 * Supplies the JSON conversions of the guild, guild boss and chat answers, together with the
 * records nested in them. Each included record has one macro line, and its fields and JSON keys
 * come from its header.
 */
#include "net/api/RecordJsonConversion.h"

#include "net/api/ChatGetChatsResponse.h"
#include "net/api/GuildCreateNameExistResponse.h"
#include "net/api/GuildsGetGuildInfoResponse.h"
#include "net/api/GuildsListResponse.h"
#include "net/api/GuildsMemberJoinResponse.h"
#include "net/api/GuildsRatingListResponse.h"
#include "net/api/ProfileGuildGetBossesListResponse.h"
#include "net/api/SubclassBosses.h"
#include "net/api/SubclassChats.h"
#include "net/api/SubclassGuild.h"
#include "net/api/SubclassGuildMembersList.h"
#include "net/api/SubclassMessages.h"
#include "net/api/SubclassNotifications.h"
#include "net/api/SubclassRatingGuildInfo.h"
#include "net/api/SubclassUserInfo.h"

// A containing record may stand before its element here, as GuildsListResponse does before
// SubclassGuild. GuildsGetGuildInfoResponse also travels inside ProfileEventsResponse, so changing
// its fields affects player events too.
KESTROM_RECORD_CONVERSIONS(GuildCreateNameExistResponse)
KESTROM_RECORD_CONVERSIONS(GuildsMemberJoinResponse)
KESTROM_RECORD_CONVERSIONS(GuildsGetGuildInfoResponse)
KESTROM_RECORD_CONVERSIONS(SubclassGuildMembersList)
KESTROM_RECORD_CONVERSIONS(GuildsListResponse)
KESTROM_RECORD_CONVERSIONS(SubclassGuild)
KESTROM_RECORD_CONVERSIONS(GuildsRatingListResponse)
KESTROM_RECORD_CONVERSIONS(SubclassRatingGuildInfo)
KESTROM_RECORD_CONVERSIONS(ProfileGuildGetBossesListResponse)
KESTROM_RECORD_CONVERSIONS(SubclassBosses)
KESTROM_RECORD_CONVERSIONS(ChatGetChatsResponse)
KESTROM_RECORD_CONVERSIONS(SubclassChats)
KESTROM_RECORD_CONVERSIONS(SubclassMessages)
KESTROM_RECORD_CONVERSIONS(SubclassUserInfo)
KESTROM_RECORD_CONVERSIONS(SubclassNotifications)
