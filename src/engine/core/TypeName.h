#pragma once

#include <string>
#include <typeinfo>

namespace engine {

// The readable name of a type ("ServerMessageException", "engine::Camera"); the raw name
// when it cannot be demangled.
std::string TypeName(const std::type_info& type);
// The same without its namespaces ("Camera"); template arguments keep theirs.
std::string ShortTypeName(const std::type_info& type);

}  // namespace engine
