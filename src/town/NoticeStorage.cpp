/*
 * Logs a warning that names the unreadable key and gives the parser's reason.
 */
#include "town/NoticeStorage.h"

#include "core/text/CompositeFormat.h"
#include "engine/core/Debug.h"

void NoticeStorage::Unreadable(const std::string& key, const std::string& reason) {
    engine::Debug::LogWarning(CompositeFormat::Format(UNREADABLE_WARNING, {key, reason}));
}
