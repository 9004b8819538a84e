#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "ui/widgets/ListItemToggle.h"
#include "ui/widgets/UIWithNotice.h"

// The tab of one chat channel: its name and badge, restyled when it is selected or not.
class VChannelTab : public ListItemToggle {
public:
    struct Parts {
        UIWithNotice* Notice = nullptr;
        engine::Text* Name = nullptr;
        engine::Color ActiveText = engine::Color::white;
        engine::Color InActiveText = engine::Color::white;
        std::shared_ptr<engine::Sprite> Active;
        std::shared_ptr<engine::Sprite> InActive;
    };
    void Configure(const Parts& parts);

    UIWithNotice* Notice() const { return _notice.Get(); }
    engine::Text* Name() const { return _name.Get(); }

    // The name's colour and the toggle's background for the state.
    void OnChangeToggleValue(bool isOn);

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;

private:
    engine::Ref<UIWithNotice> _notice;
    engine::Ref<engine::Text> _name;
    engine::Color _activeText = engine::Color::white;
    engine::Color _inActiveText = engine::Color::white;
    std::shared_ptr<engine::Sprite> _active;
    std::shared_ptr<engine::Sprite> _inActive;
};
