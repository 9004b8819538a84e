#pragma once

#include <boost/json/fwd.hpp>

// Conversion between records (RecordFields.h) and Boost.JSON values. The templates are
// defined in RecordJsonConversion.h and instantiated once per record in the record
// families' sources, so that including a record costs no JSON template work.
namespace RecordJson {

// Converts a JSON object into a record. Throws ParseException naming the record, the path
// of the member and what was wrong with it; the rules are listed in RecordJsonConversion.h.
template <class T>
T FromJson(const boost::json::value& json);

// Writes a record back as a JSON object, fields in declaration order (a base's first).
// FromJson(ToJson(r)) == r for every record r.
template <class T>
boost::json::value ToJson(const T& record);

}  // namespace RecordJson
