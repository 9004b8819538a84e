/*
 * Makes a container show a given number of stars by handing CollectionInstantiator a list of that
 * length and letting it fit the children.
 */
#include "ui/items/EvolutionStars.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "ui/binding/CollectionInstantiator.h"

void EvolutionStars::Show(engine::Transform* container, int count) {
    if (!container) return;
    if (count <= 0) {
        for (int i = 0; i < container->childCount(); ++i)
            container->GetChild(i)->gameObject()->SetActive(false);
        return;
    }
    // Only the length counts here, as no callback reads the zeros.
    const std::vector<int> stars(static_cast<std::size_t>(count), 0);
    CollectionInstantiator<>::Update<engine::Transform>(*container, stars);
}
