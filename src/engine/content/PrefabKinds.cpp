/*
 * Maps kind names to builder functions and passes each build request to the entry found.
 */
#include "engine/content/PrefabKinds.h"

#include <stdexcept>

#include "engine/content/ObjectBuilder.h"

namespace engine {

PrefabKinds& PrefabKinds::Global() {
    // Made on first use, so a registration that runs during static initialisation already finds
    // the table.
    static PrefabKinds kinds;
    return kinds;
}

PrefabKinds::PrefabKinds() {
    Register("object", [](GameObject& root, const boost::json::value& params, const ContentContext& context) {
        ObjectBuilder::Build(root, params, context, "object");
    });
}

void PrefabKinds::Register(std::string kind, Builder builder) {
    // An empty builder is refused here, because calling it later in Build would throw
    // std::bad_function_call, far from the cause.
    if (kind.empty() || !builder) throw std::invalid_argument("a prefab kind needs a name and a builder");
    _builders[std::move(kind)] = std::move(builder);
}

bool PrefabKinds::Contains(std::string_view kind) const {
    return _builders.contains(std::string(kind));
}

void PrefabKinds::Build(std::string_view kind, GameObject& root, const boost::json::value& params,
                        const ContentContext& context) const {
    // The map is keyed by std::string, hence the copy of the view.
    auto it = _builders.find(std::string(kind));
    if (it == _builders.end()) throw std::invalid_argument("unknown prefab kind '" + std::string(kind) + "'");
    it->second(root, params, context);
}

}  // namespace engine
