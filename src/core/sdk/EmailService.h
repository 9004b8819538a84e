#pragma once

// Opens the phone's mail application with a message to support.
class EmailService {
public:
    static constexpr const char* SUPPORT_EMAIL = "support@kestrom.games";
    static constexpr const char* SUBJECT = "Kestrom: ";

    // A mail link to support with the subject "Kestrom: " and an empty body.
    static void OpenEmailApp();
};
