/*
 * Keeps two tables that are filled together: one from a name to the function that adds such a
 * component, the other from a runtime type back to its name. Building content goes through the
 * first, naming an existing component through the second. The built-in types are registered while
 * the single shared instance is constructed.
 */
#include "engine/content/ComponentTypes.h"

#include <stdexcept>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/SpatialComponentTypes.h"
#include "engine/fsm/StateMachine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/UIParticleSystem.h"
#include "engine/video/VideoPlayer.h"

namespace engine {

ComponentTypes& ComponentTypes::Global() {
    static ComponentTypes types;
    return types;
}

ComponentTypes::ComponentTypes() {
    Register<Animator>("Animator");
    Register<Animation>("Animation");
    Register<AudioSource>("AudioSource");
    Register<ParticleSystem>("ParticleSystem");
    Register<UIParticleSystem>("UIParticleSystem");
    Register<StateMachine>("StateMachine");
    Register<VideoPlayer>("VideoPlayer");
    SpatialComponentTypes::Register(*this);
}

void ComponentTypes::Register(std::string name, std::type_index type, Adder adder) {
    if (name.empty() || !adder) throw std::invalid_argument("a component type needs a name and an adder");
    // The name is copied here because the next line moves it into the other table; in the reverse
    // order this line would read a moved-from string.
    _names[type] = name;
    _adders[std::move(name)] = std::move(adder);
}

Component* ComponentTypes::Add(GameObject& object, std::string_view name) const {
    auto it = _adders.find(std::string(name));
    if (it == _adders.end())
        throw std::invalid_argument("unknown component type '" + std::string(name) + "'");
    return it->second(object);
}

std::string_view ComponentTypes::NameOf(const Component& component) const {
    // This looks up the dynamic type exactly, so a class derived from a registered one yields an
    // empty name unless it is registered itself.
    auto it = _names.find(std::type_index(typeid(component)));
    return it == _names.end() ? std::string_view() : std::string_view(it->second);
}

bool ComponentTypes::Contains(std::string_view name) const {
    return _adders.contains(std::string(name));
}

}  // namespace engine
