#pragma once

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextBase.h"
#include "ui/widgets/ListItemToggle.h"

// A mail's row in the mailbox: subject, sender, date, time and an icon of its kind.
class ListMailItemToggle : public ListItemToggle {
public:
    void SetSubject(const std::string& value);
    void SetFrom(const std::string& value);
    void SetDate(const std::string& value);
    void SetTime(const std::string& value);
    void SetIcon(std::shared_ptr<engine::Sprite> sprite);

    void Visit(engine::Visitor& visitor) override;

private:
    engine::Ref<engine::TextBase> _subject;
    engine::Ref<engine::TextBase> _from;
    engine::Ref<engine::TextBase> _date;
    engine::Ref<engine::TextBase> _time;
    engine::Ref<engine::Image> _icon;
};
