/*
 * Routes each value by its localStorage flag, either to the device preferences, saved at once, or
 * to an in-memory cache whose changes go to the server. While the server is not ready, changes
 * collect in _pending; ApplyLoaded merges them into a fresh load, and the next write or delete
 * made when ready flushes what is left. Reads of client data see the cache alone. An empty text
 * stands for a deleted key in _pending and in what is sent.
 */
#include "core/storage/DataStorageService.h"

#include <array>
#include <random>

#include "core/text/CompositeFormat.h"
#include "engine/core/Debug.h"
#include "net/MainServerService.h"
#include "net/api/BaseResponse.h"
#include "net/api/ProfileGetClientDataResponse.h"
#include "net/api/ServerRequest.h"
#include "platform/prefs/DevicePreferences.h"

namespace {

platform::DevicePreferences& Prefs() {
    return platform::DevicePreferences::Instance();
}

std::string NewGuid() {
    std::random_device device;
    std::mt19937_64 generator((static_cast<std::uint64_t>(device()) << 32) ^ device());
    std::array<unsigned char, 16> bytes{};
    for (auto& byte : bytes) byte = static_cast<unsigned char>(generator() & 0xFF);
    // The masks fix the top bits only: 0xAB becomes 0x4B here, and 0xFF becomes 0xBF on the next
    // line.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Dashes before these bytes give the 8-4-4-4-12 grouping, 36 characters in all.
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0F];
    }
    return text;
}

}  // namespace

const std::vector<std::string>& DataStorageService::DepricatedKeys() {
    static const std::vector<std::string> keys = {"LAST_DAYLI_QUEST_SHOW_KEY", "ITEMS_TO_EQUIP_EXISTS",
                                                  "ITEMS_TO_CRAFT_EXISTS", "BUILDS_UPGRADES_SEEN"};
    return keys;
}

bool DataStorageService::ServerReady() {
    return MainServerService::Instance().Status() == ServiceStatus::Ready;
}

void DataStorageService::Send(const std::string& key, const std::string& text) {
    // The answer and a failure are of no consequence: the cache keeps the value for the run.
    ServerRequest::ProfileSetClientData(key, text).Subscribe([](const BaseResponse&) {},
                                                             [](std::exception_ptr) {});
}

void DataStorageService::SetText(const std::string& key, const std::string& text, bool localStorage) {
    if (localStorage) {
        Prefs().SetString(key, text);
        Prefs().Save();
        return;
    }
    // The placeholder lets `added` tell a new key from an unchanged one: an empty text for an
    // unknown key still goes out, while repeating a cached text stops at the next line.
    auto [entry, added] = _cache.try_emplace(key, std::string());
    if (!added && entry->second == text) return;
    entry->second = text;
    if (ServerReady()) {
        // Older writes must leave first; a waiting text for this same key would otherwise be sent
        // after the new one and replace it.
        FlushPending();
        Send(key, text);
    } else {
        // One entry per key, so of several early writes the last one counts.
        _pending[key] = text;
    }
}

std::optional<std::string> DataStorageService::GetText(const std::string& key, bool localStorage) {
    if (localStorage) {
        if (!Prefs().HasKey(key)) return std::nullopt;
        return Prefs().GetString(key);
    }
    const ServiceStatus status = MainServerService::Instance().Status();
    // The warning does not stop the read: a value set before login is still found in the cache.
    if (status != ServiceStatus::Ready)
        engine::Debug::LogWarning(
            CompositeFormat::Format(NOT_READY_WARNING, {key, ServiceStatusName(status)}));
    const auto found = _cache.find(key);
    if (found == _cache.end()) return std::nullopt;
    return found->second;
}

void DataStorageService::Delete(const std::string& key, bool localStorage) {
    if (localStorage) {
        Prefs().DeleteKey(key);
        Prefs().Save();
        return;
    }
    _cache.erase(key);
    if (ServerReady()) {
        FlushPending();
        Send(key, std::string());
    } else {
        // The empty text has to wait here, or the next load would bring the deleted key back.
        _pending[key] = std::string();
    }
}

bool DataStorageService::HasKey(const std::string& key, bool localStorage) const {
    if (localStorage) return Prefs().HasKey(key);
    return _cache.count(key) != 0;
}

rx::Observable<rx::Unit> DataStorageService::Load() {
    return ServerRequest::ProfileGetClientData().Select([](const ProfileGetClientDataResponse& answer) {
        Instance().ApplyLoaded(answer.ClientData);
        return rx::Unit{};
    });
}

void DataStorageService::ApplyLoaded(const std::map<std::string, std::string>& clientData) {
    // Replaces the whole cache, so the waiting writes have to be laid over it afterwards.
    _cache = clientData;
    for (const auto& key : DepricatedKeys()) {
        auto found = _cache.find(key);
        // Blanked keys stay in the cache: HasKey still reports them, while Get returns its
        // default.
        if (found != _cache.end()) found->second.clear();
    }
    // Writes made before the server was ready win over what it loaded.
    std::map<std::string, std::string> pending = std::move(_pending);
    _pending.clear();
    for (const auto& [key, text] : pending) {
        auto found = _cache.find(key);
        // Compared before the cache changes, to send real differences only. With "a" loaded as "1"
        // and "a"="1", "b"="2", "c"="" waiting, just "b" is sent.
        const bool same = text.empty() ? found == _cache.end() || found->second.empty()
                                       : found != _cache.end() && found->second == text;
        if (text.empty()) {
            _cache.erase(key);
        } else {
            _cache[key] = text;
        }
        if (same) continue;
        if (ServerReady()) {
            Send(key, text);
        } else {
            _pending[key] = text;
        }
    }
}

void DataStorageService::FlushPending() {
    // Moved to a local first, so _pending is already empty while the sends run.
    std::map<std::string, std::string> pending = std::move(_pending);
    _pending.clear();
    for (const auto& [key, text] : pending) Send(key, text);
}

void DataStorageService::Reset() {
    if (ServerReady()) {
        auto& server = MainServerService::Instance();
        server.BatchStart();
        // The cache supplies the keys to blank, so this has to come before it is cleared.
        for (const auto& entry : _cache) ServerRequest::ProfileSetClientData(entry.first, std::string());
        server.BatchEnd().Subscribe([](const MainServerService::BatchRecords&) {}, [](std::exception_ptr) {});
    }
    // This removes the stored GUID too; the next UserGuid call makes a new one.
    Prefs().DeleteAll();
    Prefs().Save();
    _cache.clear();
    _pending.clear();
}

std::string DataStorageService::UserGuid() {
    std::string guid = Prefs().GetString(LAST_GUID_KEY);
    if (!guid.empty()) return guid;
    guid = NewGuid();
    // Stored as bare text, not as JSON through Set, so it has to be read with GetString; Get would
    // throw ParseException on it.
    Prefs().SetString(LAST_GUID_KEY, guid);
    Prefs().Save();
    return guid;
}
