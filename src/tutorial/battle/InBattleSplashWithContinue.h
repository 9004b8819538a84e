#pragma once

#include "ui/dialogs/InBattleSplash.h"

// A step of a chain named by consecutive integers: completing one opens the next sibling
// (its name plus one) and hides it; the last one reports "CompleteStep" to its parent. No
// state-machine event goes out.
class InBattleSplashWithContinue : public InBattleSplash {
public:
    void CompleteStep(engine::GameObject* step) override;
};
