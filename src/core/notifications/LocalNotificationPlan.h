#pragma once

#include <vector>

#include "core/time/DateTime.h"

// The evenings the start-up reminds the player on: the next day, six days ahead, the
// coming arena reward (Thursday) and the new arena a week after it.
class LocalNotificationPlan {
public:
    static constexpr int HOUR = 19;
    static constexpr int ARENA_WEEKDAY = 4;  // Thursday; Sunday is 0

    enum class Text { Day, ArenaReward, ArenaNew };
    struct Entry {
        DateTime FireDate;
        Text Kind = Text::Day;
    };

    // Sunday 0 .. Saturday 6 of the wall-clock reading.
    static int Weekday(const DateTime& time);
    // The calendar date of `now` plus `days`, at 19:00:00.
    static DateTime EveningAfter(const DateTime& now, int days);
    // The next Thursday evening after today, never today nor a day already gone.
    static DateTime NextArenaEvening(const DateTime& now);

    // In scheduling order; an evening taken by an arena text carries no day text.
    static std::vector<Entry> Plan(const DateTime& now, bool arenaQuestDone, bool statueOpen);
};
