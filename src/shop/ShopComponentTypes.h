#pragma once

namespace engine {
class ComponentTypes;
}

// Registers the shop's tile components by name, so content places them.
class ShopComponentTypes {
public:
    static void Register(engine::ComponentTypes& types);
};
