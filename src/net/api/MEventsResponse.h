#pragma once

#include "net/api/BaseResponse.h"

#include <boost/json/fwd.hpp>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace Atoms {
class Base;  // the root of the battle flow's atom classes
}

// One event of the battle topic ("battle." + battle id): a batch of atoms. The atoms'
// format belongs to the battle flow, which installs its reader once; the topic
// subscription passes Parse as its own conversion, so no plain record conversion and no
// code test apply. Code, error and user texts stay empty.
struct MEventsResponse : BaseResponse {
    using AtomList = std::vector<std::shared_ptr<Atoms::Base>>;
    // Reads every atom of one batch, in order, leaving out those that fail.
    using AtomsReader = std::function<AtomList(const boost::json::array& atomsList)>;

    AtomList AnimationAtoms;

    static void SetAtomsReader(AtomsReader reader);

    // ParseException when the value is not an array or no reader is installed.
    static MEventsResponse Parse(const boost::json::value& data);
    // Reads the text as JSON first; ParseException when it is not JSON.
    static MEventsResponse Parse(std::string_view json);
};
