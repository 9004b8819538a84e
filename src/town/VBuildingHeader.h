#pragma once

#include <string>

#include "core/storage/NotificationState.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "ui/widgets/UIWithNotice.h"

// The header floating over a town building: its level, its name and its notice badge.
class VBuildingHeader : public engine::MonoBehaviour {
public:
    void SetLevel(int level);
    void SetName(const std::string& name);
    void SetNoticeState(NotificationState state);

    void Configure(engine::Text* level, engine::Text* name, UIWithNotice* notice);
    void Visit(engine::Visitor& visitor) override;

private:
    engine::Ref<engine::Text> _level;
    engine::Ref<engine::Text> _name;
    engine::Ref<UIWithNotice> _notice;
};
