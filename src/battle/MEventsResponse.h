#pragma once

#include "net/api/BaseResponse.h"

#include <boost/json/fwd.hpp>

#include <memory>
#include <string_view>
#include <vector>

namespace Atoms {
class Base;
}

// One event of the battle topic ("battle." + battle id): a batch of atoms. The topic
// subscription passes Parse as its own conversion, so no plain record conversion and no
// code test apply; code, error and user texts stay empty.
struct MEventsResponse : BaseResponse {
    using AtomList = std::vector<std::shared_ptr<Atoms::Base>>;

    // The batch's top-level atoms in document order, failed atoms left out.
    AtomList AnimationAtoms;

    // ParseException when the value is not an array of atoms.
    static MEventsResponse Parse(const boost::json::value& data);
    // Reads the text as JSON first; ParseException when it is not JSON.
    static MEventsResponse Parse(std::string_view json);
    // Every element parsed with ParseAtom, in order; those that fail are left out.
    static AtomList ParseAtoms(const boost::json::array& atomsList);
    // The atom with its children, or null (with the warning "Can not parse atom: ...") when
    // it or the way it nests does not convert; a failed child only drops that child.
    static std::shared_ptr<Atoms::Base> ParseAtom(const boost::json::value& atomData);
};
