/*
 * Turns a battle event, given as JSON text or as a parsed value, into a list of atoms through a
 * replaceable reader. SetAtomsReader must run before the first Parse.
 */
#include "net/api/MEventsResponse.h"

#include "net/api/ParseException.h"

#include <boost/json/parse.hpp>
#include <boost/json/value.hpp>

namespace {

MEventsResponse::AtomsReader& Reader() {
    // Built on first use, so a reader can be installed even during static initialisation.
    static MEventsResponse::AtomsReader reader;
    return reader;
}

}  // namespace

void MEventsResponse::SetAtomsReader(AtomsReader reader) {
    // A later call replaces the reader; an empty function leaves none installed.
    Reader() = std::move(reader);
}

MEventsResponse MEventsResponse::Parse(const boost::json::value& data) {
    // Checked before the reader, so "{}" fails here, while "[]" goes to the reader as an empty
    // batch.
    if (!data.is_array()) throw ParseException("A battle event is not a list of atoms");
    if (!Reader()) throw ParseException("No reader of battle atoms is installed");
    MEventsResponse events;
    events.AnimationAtoms = Reader()(data.get_array());
    return events;
}

MEventsResponse MEventsResponse::Parse(std::string_view json) {
    boost::system::error_code error;
    // With an error code, bad syntax is reported instead of thrown, so it can be rethrown as
    // ParseException.
    const boost::json::value data = boost::json::parse(json, error);
    if (error) throw ParseException("A battle event is not JSON: " + error.message());
    return Parse(data);
}
