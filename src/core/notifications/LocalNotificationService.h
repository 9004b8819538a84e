#pragma once

#include <string>

#include "core/time/DateTime.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

// Where the start-up plans the daily reminders. This game has no local notifications:
// every operation is accepted and has no effect.
class LocalNotificationService : public engine::MonoBehaviour {
public:
    static LocalNotificationService& Instance();

    void Init() {}
    void ClearAllLocalNotifications() {}
    void ScheduleLocalNotification(const DateTime& fireDate, const std::string& text) {
        (void)fireDate;
        (void)text;
    }

private:
    static inline engine::Ref<LocalNotificationService> _instance;
};
