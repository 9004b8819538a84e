#pragma once

#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/TextBase.h"
#include "progress/VExpander.h"

// An achievement group: its fold-open block with the achievement tiles, a description and
// the group's progress.
class VAchievementGroupNew : public engine::MonoBehaviour {
public:
    VExpander* Expander() const { return _expander.Get(); }
    engine::Transform* Container() const { return _container.Get(); }
    void SetDescription(const std::string& value);
    void SetProgress(const std::string& value);

    void Visit(engine::Visitor& visitor) override;

private:
    engine::Ref<VExpander> _expander;
    engine::Ref<engine::Transform> _container;
    engine::Ref<engine::TextBase> _description;
    engine::Ref<engine::TextBase> _progress;
};
