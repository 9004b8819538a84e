#pragma once

#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"

// The bosses tab of the guild window: the boss rows (child 0 of the content is the row
// template) and the time left until the daily reset.
class VBossTab : public engine::MonoBehaviour {
public:
    void Configure(engine::Transform* content, engine::Text* timeleft);

    engine::Transform* Content() const { return _content.Get(); }
    void Timeleft(const std::string& text);

    void Visit(engine::Visitor& visitor) override;

private:
    engine::Ref<engine::Transform> _content;
    engine::Ref<engine::Text> _timeleft;
};
