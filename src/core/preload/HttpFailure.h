#pragma once

#include "platform/net/HttpResponse.h"

// The start-up's two warnings for a failed GET: the server's raw error text when it
// answered with an error status, then the failure itself.
void LogHttpFailure(const platform::HttpResponse& response);
