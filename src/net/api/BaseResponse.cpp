/*
 * Checks an answer on both sides of its conversion: FirstElement picks the object out of the
 * argument list, and ThrowOnFailure then judges the converted code.
 */
#include "net/api/BaseResponse.h"

#include "net/api/ParseException.h"
#include "net/api/RecordJsonConversion.h"
#include "net/api/ServerErrorException.h"
#include "net/api/ServerMessageException.h"

#include <boost/json/value.hpp>

KESTROM_RECORD_CONVERSIONS(SubclassDescription)
KESTROM_RECORD_CONVERSIONS(BaseResponse)

const boost::json::value& BaseResponse::FirstElement(const boost::json::value& data) {
    if (!data.is_array()) throw ParseException("The answer's arguments are not a list");
    const auto& arguments = data.get_array();
    // Must precede front(), which needs a non-empty array.
    if (arguments.empty()) throw ParseException("The answer has no arguments");
    if (arguments.front().is_null()) throw ParseException("The answer's first argument is null");
    return arguments.front();
}

void BaseResponse::ThrowOnFailure(const BaseResponse& answer) {
    if (answer.Code == 0) return;
    // Code 2 takes the player's texts along; code 5, for example, gives a ServerErrorException
    // with the error text alone.
    if (answer.Code == 2) throw ServerMessageException(answer.Error, answer.UserError);
    throw ServerErrorException(answer.Error);
}
