#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "ui/ViewFields.h"
#include "ui/text/VLocalizationText.h"
#include "ui/windows/VWindowAnimation.h"

namespace ui_fixtures {

// A message box as scene content builds it: its window animation, a description text and
// the yes and no buttons with their localized labels.
template <class MessageBox>
MessageBox* MakeBox(const char* name) {
    engine::GameObject* root = engine::GameObject::Create(name);
    root->AddComponent<VWindowAnimation>()->IsDestroyed = false;
    engine::GameObject::Create("Panel", root->transform());
    auto* description =
        engine::GameObject::Create("Description", root->transform())->AddComponent<engine::Text>();
    auto* box = root->AddComponent<MessageBox>();
    SetField(*box, "_animator", root->GetComponent<VWindowAnimation>());
    SetField(*box, "_textDescription", description);
    for (const char* button : {"Yes", "No"}) {
        engine::GameObject* object = engine::GameObject::Create(button, root->transform());
        auto* label = object->AddComponent<VLocalizationText>();
        label->SetTextObject(object->AddComponent<engine::Text>());
        SetField(*box, button == std::string("Yes") ? "_textYes" : "_textNo", label);
        SetField(*box, button == std::string("Yes") ? "_yesGO" : "_noGO", object);
    }
    return box;
}

}  // namespace ui_fixtures
