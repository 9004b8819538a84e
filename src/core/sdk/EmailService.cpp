#include "core/sdk/EmailService.h"

#include <string>

#include "engine/core/Application.h"
#include "platform/net/Url.h"

void EmailService::OpenEmailApp() {
    // The header fields are percent-encoded: a raw space does not belong in a link.
    const std::string body;
    engine::Application::OpenURL(std::string("mailto:") + SUPPORT_EMAIL + "?subject=" +
                                 platform::Url::PercentEncode(SUBJECT) + "&body=" + platform::Url::PercentEncode(body));
}
