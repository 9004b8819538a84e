#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "core/text/LocalizationService.h"
#include "net/api/SubclassTranslation.h"

namespace ui_fixtures {

// The unit words as short English stand-ins, so texts read "01 d 02 h 05 min 09 s".
inline void UseShortEnglishWords() {
    SubclassTranslation translation;
    translation.Key = "en";
    translation.Label = "English";
    translation.LanguageValues = {
        {"day_short", "d"},      {"hour_short", "h"},       {"minute_short", "min"},
        {"second_short", "s"},   {"chat_time_ago", "ago"},
    };
    LocalizationService::Instance().SetTranslation(translation);
}

// Pins the device's time zone (a POSIX rule, so no zone database is needed) for one
// scope and puts the previous one back.
class PinnedTimeZone {
public:
    explicit PinnedTimeZone(const char* rule) {
        if (const char* old = std::getenv("TZ")) _previous = old;
        setenv("TZ", rule, 1);
        tzset();
    }
    ~PinnedTimeZone() {
        if (_previous)
            setenv("TZ", _previous->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    PinnedTimeZone(const PinnedTimeZone&) = delete;
    PinnedTimeZone& operator=(const PinnedTimeZone&) = delete;

private:
    std::optional<std::string> _previous;
};

}  // namespace ui_fixtures
