#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include <boost/json.hpp>

#include "engine/content/ContentContext.h"
#include "engine/core/GameObject.h"

namespace engine {

// Prefab builders by kind: a content file says "creature", "arena", "effects", "splash"
// and the kind's builder makes the tree from the entry's parameters. The game registers
// its kinds; "object" (ObjectBuilder, a tree spelt out in full) is always there.
// Registrations are configuration and stay across the singletons' reset.
class PrefabKinds {
public:
    using Builder = std::function<void(GameObject& root, const boost::json::value& params,
                                       const ContentContext& context)>;

    static PrefabKinds& Global();

    // A later registration under the same kind replaces the earlier one.
    void Register(std::string kind, Builder builder);
    bool Contains(std::string_view kind) const;
    // Throws std::invalid_argument for an unknown kind (and whatever the builder throws).
    void Build(std::string_view kind, GameObject& root, const boost::json::value& params,
               const ContentContext& context) const;

private:
    PrefabKinds();

    std::unordered_map<std::string, Builder> _builders;
};

}  // namespace engine
