/*
 * Expands the JSON conversions of three records, with one macro line for each.
 */
#include "net/api/RecordJsonConversion.h"

#include "net/api/ChatEventsResponse.h"
#include "net/api/LinkResponse.h"
#include "net/api/RecipeCheckResponse.h"

KESTROM_RECORD_CONVERSIONS(RecipeCheckResponse)
KESTROM_RECORD_CONVERSIONS(LinkResponse)
KESTROM_RECORD_CONVERSIONS(ChatEventsResponse)
