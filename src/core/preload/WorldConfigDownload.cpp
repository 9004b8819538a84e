/*
 * Brings the world configuration into the cache from the stored copy or from the server. Run
 * decodes the stored copy, asks the server for its version and, on a match, moves the copy into
 * the cache; otherwise a second request fetches the configuration, which is decoded, cached and
 * then stored. Stored and downloaded bytes take the same path through DecompressWorldConfig. One
 * RunState is shared by the callbacks and the returned handle, so disposing reaches whichever
 * request is current.
 */
#include "core/preload/WorldConfigDownload.h"

#include <memory>
#include <optional>

#include "core/caches/WorldConfigCacheService.h"
#include "core/errors/ExceptionInfo.h"
#include "core/preload/HttpFailure.h"
#include "core/storage/DataStorageService.h"
#include "engine/core/Debug.h"
#include "net/api/ParseException.h"
#include "net/api/RecordJsonStream.h"
#include "platform/codec/Base64.h"
#include "platform/codec/RawInflate.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Url.h"

namespace {

void LogFailure(const std::exception_ptr& error) { engine::Debug::LogError(ExceptionInfo::Of(error).LogLine()); }

// A version answer may end in a line break; the cached version is the same version.
std::string_view WithoutTrailingSpace(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

std::optional<WorldConfigResponse> CachedCopy() {
    const std::string stored = DataStorageService::Instance().Get(WorldConfigDownload::WORLD_CONFIG_KEY, "", true);
    if (stored.empty()) return std::nullopt;
    // A copy that cannot be decoded is logged and counts as no copy, so damaged storage leads to a
    // download instead of stopping the start-up.
    try {
        const std::optional<std::string> bytes = platform::Base64::Decode(stored);
        if (!bytes) throw WorldConfigException("The stored WorldConfig is not base64");
        return WorldConfigDownload::DecompressWorldConfig(*bytes);
    } catch (...) {
        LogFailure(std::current_exception());
        return std::nullopt;
    }
}

// The requests of one run, one after the other; disposing abandons the current one.
struct RunState {
    // Holds the version request first and is then overwritten with the download.
    rx::Disposable request;
    bool disposed = false;
};

}  // namespace

WorldConfigResponse WorldConfigDownload::DecompressWorldConfig(std::string_view bytes) {
    // The size test must come first, as the second byte is read next. The cast matters where char
    // is signed: 0xBD would read as -67 and never equal 189.
    if (bytes.size() < 2 || static_cast<unsigned char>(bytes[1]) != 0xBD) throw WorldConfigException(NOT_DEFLATE_MESSAGE);
    std::string text;
    // Inflating has its own try so that its failures, including output past the limit, get the
    // decompress message and keep their cause.
    try {
        text = platform::RawInflate::Inflate(bytes, MAX_INFLATED_BYTES);
    } catch (...) {
        throw WorldConfigException(DECOMPRESS_MESSAGE, std::current_exception());
    }
    try {
        return RecordJson::FromJsonText<WorldConfigResponse>(text);
    } catch (const ParseException& error) {
        // The text is read and converted in one pass: a failure that carries a conversion
        // error is a deserialization error, one without is text that is not JSON.
        throw WorldConfigException(error.InnerException() ? DESERIALIZATION_MESSAGE : DECOMPRESS_MESSAGE,
                                   std::current_exception());
    } catch (...) {
        throw WorldConfigException(DESERIALIZATION_MESSAGE, std::current_exception());
    }
}

std::string WorldConfigDownload::BaseAddress(const std::string& serverUrl) {
    const platform::Url url = platform::Url::Parse(serverUrl);
    return std::string(url.Scheme() == "wss" ? "https" : "http") + "://" + url.Authority() + "/";
}

rx::Disposable WorldConfigDownload::Run(const ServerSettings& settings, const ServerVersion& document,
                                        IPreloadStatus& status, std::function<void()> onAssigned) {
    status.SetMessage(document.PreloadStep2);
    auto state = std::make_shared<RunState>();
    // Held through a shared pointer because the callback is copied as a std::function and its
    // captures are const; the pointer lets it move the configuration out without copying it.
    auto cached = std::make_shared<std::optional<WorldConfigResponse>>(CachedCopy());
    std::string base;
    // An unreadable address ends the run before a request is sent, so the handle has nothing to
    // abandon.
    try {
        base = BaseAddress(settings.ServerUrl);
    } catch (const std::exception& error) {
        status.ShowError(error.what());
        return rx::Disposable::Empty();
    }

    auto downloaded = [state, &status, onAssigned](const platform::HttpResponse& response) {
        if (!response.IsSuccess()) {
            LogHttpFailure(response);
            status.ShowErrorNoConnection(IPreloadStatus::MAINTENANCE_FILE_NOT_FOUND);
            return;
        }
        try {
            // Decoding comes before storing: a download that cannot be read throws here and leaves
            // the previous stored copy in place. The body is stored still compressed, as base64,
            // which is the form CachedCopy expects.
            WorldConfigCacheService::Instance().SetCache(DecompressWorldConfig(response.Body));
            DataStorageService::Instance().Set<std::string>(WORLD_CONFIG_KEY, platform::Base64::Encode(response.Body),
                                                            true);
        } catch (const std::exception& error) {
            LogFailure(std::current_exception());
            status.ShowError(error.what());
            return;
        }
        onAssigned();
    };

    state->request = platform::HttpClient::Get(
        base + "world_version", REQUEST_TIMEOUT_SECONDS,
        [state, cached, base, &status, onAssigned, downloaded](const platform::HttpResponse& response) {
            if (!response.IsSuccess()) {
                LogHttpFailure(response);
                status.ShowErrorNoConnection(IPreloadStatus::MAINTENANCE_FILE_NOT_FOUND);
                return;
            }
            try {
                // An answer of "42\n" matches a cached "42". Without a stored copy the comparison
                // is skipped and the download follows.
                if (*cached && WithoutTrailingSpace(response.Text()) == WithoutTrailingSpace((*cached)->Version)) {
                    WorldConfigCacheService::Instance().SetCache(std::move(**cached));
                    // Moving leaves the optional engaged with an emptied record, so it is reset
                    // explicitly.
                    cached->reset();
                    onAssigned();
                    return;
                }
                engine::Debug::Log("Get new WorldConfig.");
                if (*cached)
                    engine::Debug::Log("Old.Version: " + (*cached)->Version + " | New.Version: " + response.Text());
                // Released before the download, so the old configuration is not held in memory
                // beside the new one.
                cached->reset();
            } catch (const std::exception& error) {
                status.ShowError(error.what());
                return;
            }
            // If the run was disposed while this callback was executing, a request started now
            // would have nobody left to abandon it.
            if (state->disposed) return;
            state->request = platform::HttpClient::Get(base + "world", REQUEST_TIMEOUT_SECONDS, downloaded);
        });
    // Captures the state rather than a request, so it disposes the one held at that moment; the
    // flag stops a later one from starting.
    return rx::Disposable::Create([state] {
        state->disposed = true;
        state->request.Dispose();
    });
}
