/*
 * Moves a chain of numbered sibling steps forward by opening the next number and then hiding the
 * finished step, while the last child hands its completion to the parent.
 */
#include "tutorial/battle/InBattleSplashWithContinue.h"

#include <any>
#include <charconv>
#include <climits>
#include <optional>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/WhileAlive.h"

namespace {

// The step's number; none for a name that is not a whole decimal int.
std::optional<int> StepNumber(const std::string& name) {
    int value = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value);
    // The whole name has to be used up: "12" gives 12, while "12a", an empty name and a number too
    // large for int give none.
    if (error != std::errc() || end != name.data() + name.size()) return std::nullopt;
    return value;
}

}  // namespace

void InBattleSplashWithContinue::CompleteStep(engine::GameObject* step) {
    if (!step) return;
    const engine::Ref<engine::GameObject> own(gameObject());
    engine::Transform* parent = own->transform()->parent();
    if (IsLastChild(*own)) {
        if (parent) parent->gameObject()->SendMessage(COMPLETE_STEP, std::any(own.Get()));
        return;
    }
    // Opening the next step may run code that destroys this one, so the Ref is checked again
    // before hiding it.
    const engine::Ref<engine::GameObject> done(step);
    const std::optional<int> number = StepNumber(done->name());
    engine::Transform* siblings = done->transform()->parent();
    if (!number) {
        engine::Debug::LogWarning("[Tutorial] the step \"" + done->name() + "\" has no number: no next step");
    } else if (*number < INT_MAX && siblings) {
        // Step "3" looks for "4", and a gap in the numbers opens nothing. INT_MAX is kept out
        // because adding one would overflow.
        if (engine::Transform* next = siblings->Find(std::to_string(*number + 1)))
            next->gameObject()->SetActive(true);
    }
    if (done) done->SetActive(false);
}
