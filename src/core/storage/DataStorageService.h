#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/storage/StorageJson.h"
#include "engine/core/Singleton.h"
#include "rx/Observable.h"
#include "rx/Unit.h"

// Small persistent values as JSON text, either in the device preferences or in the
// player's client data kept by the game server (read once after login, written key by
// key). Main thread only.
//
// Client-data writes made while the server is not ready are kept apart from the cache as
// well, and sent (over whatever the server loaded) once it is ready: a value set before
// login is not lost to the load that follows it.
class DataStorageService : public engine::Singleton<DataStorageService> {
public:
    static constexpr const char* LAST_GUID_KEY = "LAST_GUID_KEY";
    static constexpr const char* NOT_READY_WARNING =
        "Calling DataStorageService before server initialized. Key: {0} Status: {1}";

    template <class T>
    void Set(const std::string& key, const T& instance, bool localStorage) {
        SetText(key, StorageJson::Write(instance), localStorage);
    }

    // The stored value converted into T, or `defaultValue` when the key is absent or holds
    // the empty text (a deleted client-data key). Throws ParseException when the stored
    // text does not convert into T.
    template <class T>
    T Get(const std::string& key, const T& defaultValue, bool localStorage) {
        const std::optional<std::string> text = GetText(key, localStorage);
        if (!text || text->empty()) return defaultValue;
        return StorageJson::Read<T>(*text);
    }
    std::string Get(const std::string& key, const char* defaultValue, bool localStorage) {
        return Get<std::string>(key, std::string(defaultValue), localStorage);
    }

    void Delete(const std::string& key, bool localStorage);
    bool HasKey(const std::string& key, bool localStorage) const;

    // Cold: each subscription asks the server for the client data and replaces the cache
    // with it, then sends the writes that waited for the server.
    rx::Observable<rx::Unit> Load();
    void Reset();
    std::string UserGuid();

    // The JSON texts themselves.
    void SetText(const std::string& key, const std::string& text, bool localStorage);
    std::optional<std::string> GetText(const std::string& key, bool localStorage);

    // The deprecated client-data keys, blanked on every load.
    static const std::vector<std::string>& DepricatedKeys();

private:
    friend class engine::Singleton<DataStorageService>;
    DataStorageService() = default;

    static bool ServerReady();
    static void Send(const std::string& key, const std::string& text);
    void ApplyLoaded(const std::map<std::string, std::string>& clientData);
    void FlushPending();

    std::map<std::string, std::string> _cache;
    // Client-data writes not sent yet (the empty text stands for a delete), in key order.
    std::map<std::string, std::string> _pending;
};
