/*
 * Calls the landing procedure without arguments and hands out its answer as a typed record.
 */
#include "net/ServersListService.h"

#include "net/api/RecordJsonConversion.h"

KESTROM_RECORD_CONVERSIONS(ServersListResponce)

rx::Observable<ServersListResponce> ServersListService::GetServersList() {
    // Every record made here is a ServersListResponce, which the static_cast below relies on.
    RecordParser parser = [](const boost::json::value& data) -> Record {
        return std::make_shared<ServersListResponce>(BaseResponse::Parse<ServersListResponce>(data));
    };
    return CallConverted(NAME, boost::json::array{}, boost::json::object{}, false,
                         Wamp::ArgumentLogging::Shown, std::move(parser))
        .Select([](const Record& record) { return static_cast<const ServersListResponce&>(*record); });
}
