#pragma once

#include <string>

#include "core/storage/DataStorageService.h"
#include "net/api/ParseException.h"

// Where the badges keep what the player has seen: the player's client data on the server
// (never the device), as compact JSON; sets become arrays in their order, maps of sets
// objects of arrays. A badge never fails over its memory: a value that no longer reads
// counts as absent (and is logged), and is replaced at the next save.
class NoticeStorage {
public:
    static constexpr const char* UNREADABLE_WARNING =
        "[Notices] stored {0} unreadable, its default used: {1}";

    template <class T>
    static T Load(const std::string& key, const T& defaultValue = T{}) {
        try {
            return DataStorageService::Instance().Get<T>(key, defaultValue, false);
        } catch (const ParseException& e) {
            Unreadable(key, e.what());
            return defaultValue;
        }
    }

    template <class T>
    static void Save(const std::string& key, const T& value) {
        DataStorageService::Instance().Set(key, value, false);
    }

private:
    static void Unreadable(const std::string& key, const std::string& reason);
};
