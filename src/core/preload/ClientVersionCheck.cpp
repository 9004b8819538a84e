/*
 * Fetches the version document and turns it into one of three outcomes. Run sends the request, and
 * its callback parses the answer and passes it to Decide, which also writes the game server's
 * address into the shared settings. Only a supported version reaches `onSupported`; a failed
 * request, an unreadable document and the other two outcomes end on the status line.
 */
#include "core/preload/ClientVersionCheck.h"

#include <algorithm>
#include <random>

#include "core/preload/HttpFailure.h"
#include "core/text/LocalizationService.h"
#include "engine/core/Debug.h"
#include "platform/net/HttpClient.h"

ClientVersionCheck::Decision ClientVersionCheck::Decide(const ServerVersion& document,
                                                        const std::string& clientVersion,
                                                        const std::string& locale, ServerSettings& settings) {
    // This runs before the outcome is known, so the settings change even for a client that is then
    // turned away. Without a matching entry they keep their values.
    if (document.Servers) {
        for (const auto& [version, hint] : *document.Servers) {
            if (version != clientVersion) continue;
            settings.ServerUrl = hint.ServerUrl;
            settings.Version = hint.QoxVersion;
            break;
        }
    }
    // Maintenance outranks the version list: a listed client is held back too, and a missing list
    // is no error here.
    if (document.Maintenance)
        return {Outcome::Maintenance, ServerVersion::TextFor(document.MaintenanceMessage, locale, "server_maintenance")};
    // An absent list is an error, while an empty one makes any client outdated.
    if (!document.Versions) throw std::runtime_error("ServerVersion: no \"versions\" list");
    if (std::find(document.Versions->begin(), document.Versions->end(), clientVersion) != document.Versions->end())
        return {Outcome::Supported, {}};
    return {Outcome::Outdated, ServerVersion::TextFor(document.ServerVersionUpdate, locale, "server_version_update")};
}

std::string ClientVersionCheck::Address(const std::string& url, std::int32_t random) {
    return url + "?r=" + std::to_string(random);
}

rx::Disposable ClientVersionCheck::Run(ServerSettings& settings, const std::string& clientVersion,
                                       IPreloadStatus& status,
                                       std::function<void(const ServerVersion&)> onSupported) {
    // Static, so the generator is seeded once and later runs continue its sequence. The
    // distribution's default range starts at 0, so the number has no minus sign.
    static std::mt19937 random{std::random_device{}()};
    const std::string address =
        Address(settings.CurrentClientVersionUrl, std::uniform_int_distribution<std::int32_t>()(random));
    return platform::HttpClient::Get(
        address, REQUEST_TIMEOUT_SECONDS,
        [&settings, clientVersion, &status, onSupported = std::move(onSupported)](const platform::HttpResponse& response) {
            if (!response.IsSuccess()) {
                LogHttpFailure(response);
                status.ShowErrorNoConnection(IPreloadStatus::MAINTENANCE_FILE_NOT_FOUND);
                return;
            }
            ServerVersion document;
            Decision decision;
            // `onSupported` is called outside this try, so a failure in the next start-up step is
            // not shown as a document error.
            try {
                document = ServerVersion::Parse(response.Text());
                decision = Decide(document, clientVersion, LocalizationService::Instance().Locale(), settings);
            } catch (const std::exception& error) {
                status.ShowError(error.what());
                return;
            }
            switch (decision.Result) {
                case Outcome::Maintenance: status.ShowErrorNoConnection(decision.Message); return;
                case Outcome::Outdated: status.ShowErrorOutdatedVersion(decision.Message); return;
                case Outcome::Supported: onSupported(document); return;
            }
        });
}
