/*
 * Computes the reminder evenings from a given `now` without reading a clock. Plan derives its
 * dates through EveningAfter and NextArenaEvening, then drops day texts that share an evening with
 * an arena text.
 */
#include "core/notifications/LocalNotificationPlan.h"

#include "core/time/TimeSpan.h"

int LocalNotificationPlan::Weekday(const DateTime& time) {
    std::int64_t days = time.Ticks() / TimeSpan::TicksPerDay;
    // Division rounds toward zero, so a time before 1970 needs one day less: tick -1 gives day -1,
    // and (-1 + 4) % 7 is 3, a Wednesday.
    if (time.Ticks() % TimeSpan::TicksPerDay < 0) --days;
    // 1970-01-01 was a Thursday.
    return static_cast<int>(((days + 4) % 7 + 7) % 7);
}

DateTime LocalNotificationPlan::EveningAfter(const DateTime& now, int days) {
    const DateTime evening(now.Year(), now.Month(), now.Day(), HOUR, 0, 0, now.Kind());
    return evening + TimeSpan(days, 0, 0, 0);
}

DateTime LocalNotificationPlan::NextArenaEvening(const DateTime& now) {
    // Friday gives (4 - 5 + 7) % 7 = 6 days; Thursday gives 0, raised to 7 whatever the hour.
    int days = ((ARENA_WEEKDAY - Weekday(now)) + 7) % 7;
    if (days == 0) days = 7;
    return EveningAfter(now, days);
}

std::vector<LocalNotificationPlan::Entry> LocalNotificationPlan::Plan(const DateTime& now, bool arenaQuestDone,
                                                                      bool statueOpen) {
    const DateTime d1 = EveningAfter(now, 1);
    const DateTime d6 = EveningAfter(now, 6);
    const DateTime dt = NextArenaEvening(now);
    const DateTime dt7 = dt + TimeSpan(7, 0, 0, 0);
    // On a Wednesday d1 equals dt, so a finished arena quest replaces the next day's text.
    auto taken = [&](const DateTime& day) { return (arenaQuestDone && day == dt) || (statueOpen && day == dt7); };
    std::vector<Entry> plan;
    if (!taken(d1)) plan.push_back({d1, Text::Day});
    if (!taken(d6)) plan.push_back({d6, Text::Day});
    if (arenaQuestDone) plan.push_back({dt, Text::ArenaReward});
    if (statueOpen) plan.push_back({dt7, Text::ArenaNew});
    return plan;
}
