#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

// A developer's information label: it takes its object out of the scene when the scene
// starts, so players never see it.
class DeveloperInfo : public engine::MonoBehaviour {
public:
    void SetInfoField(engine::Text* field) { _infoField = field; }
    void Visit(engine::Visitor& visitor) override;

protected:
    void Start() override;

private:
    engine::Ref<engine::Text> _infoField;
};
