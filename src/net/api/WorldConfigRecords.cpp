/*
 * Gathers in one source file the JSON conversions of the world configuration response and of
 * record types nested in it, whose headers hold just the field lists. The conversion lines come
 * first; the streaming header and the text conversion of the whole response follow them. A
 * response text is thus turned into one WorldConfigResponse whose members are filled record by
 * record.
 */
#include "net/api/RecordJsonConversion.h"

#include "net/api/SubclassAdsRewarded.h"
#include "net/api/SubclassBuildingBonuses.h"
#include "net/api/SubclassChestDescription.h"
#include "net/api/SubclassChests.h"
#include "net/api/SubclassConsumableItems.h"
#include "net/api/SubclassCreaturesTemplate.h"
#include "net/api/SubclassCrystalPacks.h"
#include "net/api/SubclassGuildBonuses.h"
#include "net/api/SubclassGuildChest.h"
#include "net/api/SubclassGuildDepending.h"
#include "net/api/SubclassGuildInfo.h"
#include "net/api/SubclassHints.h"
#include "net/api/SubclassMidas.h"
#include "net/api/SubclassMissions.h"
#include "net/api/SubclassOpponents.h"
#include "net/api/SubclassProducts.h"
#include "net/api/SubclassProductsId.h"
#include "net/api/SubclassRecipes.h"
#include "net/api/SubclassScrolls.h"
#include "net/api/SubclassShop.h"
#include "net/api/SubclassSubscriptions.h"
#include "net/api/SubclassTeam.h"
#include "net/api/SubclassTranslation.h"
#include "net/api/WorldConfigResponse.h"

// The list follows the nesting: SubclassProducts holds SubclassSubscriptions, which holds
// SubclassProductsId, and each has its own line. SubclassTeam and SubclassOpponents have the same
// members but are distinct types, so one line cannot serve both. Shared records such as
// SubclassReward and SubclassSpend are used by these types without being listed here.
KESTROM_RECORD_CONVERSIONS(WorldConfigResponse)
KESTROM_RECORD_CONVERSIONS(SubclassConsumableItems)
KESTROM_RECORD_CONVERSIONS(SubclassCreaturesTemplate)
KESTROM_RECORD_CONVERSIONS(SubclassMissions)
KESTROM_RECORD_CONVERSIONS(SubclassTeam)
KESTROM_RECORD_CONVERSIONS(SubclassOpponents)
KESTROM_RECORD_CONVERSIONS(SubclassRecipes)
KESTROM_RECORD_CONVERSIONS(SubclassScrolls)
KESTROM_RECORD_CONVERSIONS(SubclassShop)
KESTROM_RECORD_CONVERSIONS(SubclassChests)
KESTROM_RECORD_CONVERSIONS(SubclassChestDescription)
KESTROM_RECORD_CONVERSIONS(SubclassMidas)
KESTROM_RECORD_CONVERSIONS(SubclassProducts)
KESTROM_RECORD_CONVERSIONS(SubclassCrystalPacks)
KESTROM_RECORD_CONVERSIONS(SubclassSubscriptions)
KESTROM_RECORD_CONVERSIONS(SubclassProductsId)
KESTROM_RECORD_CONVERSIONS(SubclassAdsRewarded)
KESTROM_RECORD_CONVERSIONS(SubclassBuildingBonuses)
KESTROM_RECORD_CONVERSIONS(SubclassGuildInfo)
KESTROM_RECORD_CONVERSIONS(SubclassGuildBonuses)
KESTROM_RECORD_CONVERSIONS(SubclassGuildDepending)
KESTROM_RECORD_CONVERSIONS(SubclassGuildChest)
KESTROM_RECORD_CONVERSIONS(SubclassHints)
KESTROM_RECORD_CONVERSIONS(SubclassTranslation)

#include "net/api/RecordJsonStream.h"

// The world configuration arrives as a document of several megabytes.
KESTROM_RECORD_TEXT_CONVERSION(WorldConfigResponse)
