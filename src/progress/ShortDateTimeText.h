#pragma once

#include <string>

#include "core/text/LocalizationService.h"
#include "core/time/DateTime.h"

// A moment's short date ("d") and short time as the culture writes them: "ru-RU"
// 05.06.2024 and 14:07, "en-US" 6/5/2024 and 2:07 PM; another culture the ISO date and
// the 24-hour time.
class ShortDateTimeText {
public:
    static std::string Date(const DateTime& time, const Culture& culture);
    static std::string Time(const DateTime& time, const Culture& culture);
};
