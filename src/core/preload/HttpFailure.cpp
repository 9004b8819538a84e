/*
 * Logs the response body only for an HTTP error outcome, but the error text on each call.
 */
#include "core/preload/HttpFailure.h"

#include "engine/core/Debug.h"

void LogHttpFailure(const platform::HttpResponse& response) {
    if (response.Result == platform::HttpResponse::Outcome::HttpError) engine::Debug::LogWarning(response.Body);
    engine::Debug::LogWarning(response.Error);
}
