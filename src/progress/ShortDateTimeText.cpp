/*
 * Formats a moment by comparing the culture's name exactly, writing the chosen form into a local
 * buffer and returning it as a string.
 */
#include "progress/ShortDateTimeText.h"

#include <cstdio>

// Only the full name counts: "en-GB" falls through to the ISO form, so 5 June 2024 becomes
// 2024-06-05.
std::string ShortDateTimeText::Date(const DateTime& time, const Culture& culture) {
    char text[32];
    if (culture.Name == "ru-RU")
        std::snprintf(text, sizeof text, "%02d.%02d.%04d", time.Day(), time.Month(), time.Year());
    else if (culture.Name == "en-US")
        std::snprintf(text, sizeof text, "%d/%d/%04d", time.Month(), time.Day(), time.Year());
    else
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", time.Year(), time.Month(), time.Day());
    return text;
}

std::string ShortDateTimeText::Time(const DateTime& time, const Culture& culture) {
    char text[32];
    if (culture.Name == "en-US") {
        // Hours 0 and 12 both leave remainder 0 and print as 12, so 00:05 is 12:05 AM and 13:05 is
        // 1:05 PM.
        const int hour = time.Hour() % 12 == 0 ? 12 : time.Hour() % 12;
        std::snprintf(text, sizeof text, "%d:%02d %s", hour, time.Minute(), time.Hour() < 12 ? "AM" : "PM");
    } else {
        std::snprintf(text, sizeof text, "%02d:%02d", time.Hour(), time.Minute());
    }
    return text;
}
