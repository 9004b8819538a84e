#pragma once

#include "engine/core/MonoBehaviour.h"

// Binds the button on its object to the press handler of the quest row or detail view it
// belongs to, in every copy of a row template (a listener added in code would stay with the
// template's own row).
class QuestActionButton : public engine::MonoBehaviour {
protected:
    void Awake() override;
};
