/*
 * Keeps the player's profile and guild data current from events the server pushes. Subscribe
 * listens on the player's own topic, and ProcessProfileEvent hands each known event's data to the
 * cache or service that owns it. A guild event takes a longer path: the profile is requested
 * again, and its answer decides what the guild cache holds before listeners are told. The nick
 * getters fall back to a localized default.
 */
#include "core/profile/ProfileService.h"

#include <cstdint>
#include <exception>

#include "core/caches/CreaturesCacheService.h"
#include "core/caches/MapCacheService.h"
#include "core/errors/ExceptionInfo.h"
#include "core/profile/UserDialogs.h"
#include "core/text/CompositeFormat.h"
#include "core/text/LocalizationService.h"
#include "engine/core/Debug.h"
#include "net/MainServerService.h"
#include "net/ServerConstants.h"
#include "net/ServiceStatus.h"
#include "net/api/ServerMessageException.h"
#include "net/api/ServerRequest.h"
#include "progress/MailService.h"
#include "progress/QuestsCacheService.h"

ProfileService::~ProfileService() {
    // The callbacks capture `this`, so both groups end before the members go. Listenings go first
    // because a guild event could still add a request.
    _listenings.Dispose();
    _requests.Dispose();
}

void ProfileService::Subscribe() {
    // The user id is read once, here, so it must already be the signed-in player's when this is
    // called.
    const std::string topic = PLAYER_TOPIC_PREFIX + std::to_string(MainServerService::UserId());
    _listenings.Add(MainServerService::Instance().Subscribe<ProfileEventsResponse>(topic).Subscribe(
        [this](const ProfileEventsResponse& response) { ProcessProfileEvent(response); },
        [](std::exception_ptr error) {
            // The session ends its topics when its connection ends, after the service has
            // stopped: that is the listening's normal end, which whoever ended the
            // connection handles. Only a failure on a live connection is the player's news.
            if (MainServerService::Instance().Status() != ServiceStatus::Ready) {
                engine::Debug::Log(
                    CompositeFormat::Format(LISTENING_ENDED_LOG, {ExceptionInfo::Of(error).Message}));
                return;
            }
            UserDialogs::ShowError(error);
        }));
}

// The type selects which part of the response is read; the other parts are ignored, and an unknown
// type has no effect.
void ProfileService::ProcessProfileEvent(const ProfileEventsResponse& response) {
    using Events = ServerConstants::ProfileEvents;
    const std::string& type = response.Type;
    if (type == Events::MAIL_CHANGES) {
        MailService::Instance().Update(response.Mail);
    } else if (type == Events::ACHIEVEMENTS_CHANGES) {
        // No group list: the held achievement groups stay.
        QuestsCacheService::Instance().UpdateAchivements(response.Achievements, std::nullopt);
    } else if (type == Events::QUESTS_CHANGES) {
        QuestsCacheService::Instance().UpdateQuests(response.MissionQuest, response.DailyQuest,
                                                    response.DailyOrder);
    } else if (type == Events::CREATURES_ADD) {
        CreaturesCacheService::Instance().SetOrAddNewCreatures(response.CreaturesTownInfo);
    } else if (type == Events::MAP_CHANGES) {
        MapCacheService::Instance().AddMarkers(response.Company);
    } else if (type == Events::GUILD_CHANGES) {
        GuildChange(response);
    }
}

void ProfileService::GuildChange(const ProfileEventsResponse& response) {
    // Before the town's first profile read no level is held; the player's guild level then
    // counts as 0, so any guild level the answer brings reports a change.
    const int oldLevel = ProfileCache ? ProfileCache->GuildLevel : 0;
    // Copied because the answer arrives after this call has returned, when the event's response
    // may be gone.
    std::optional<GuildsGetGuildInfoResponse> guild = response.Guild;
    _requests.Add(ServerRequest::ProfileGetInfo().Subscribe(
        [this, oldLevel, guild = std::move(guild)](const ProfileGetInfoResponse& answer) {
            // This overwrites the level GuildChange compares with, which is why `oldLevel` was
            // taken before the request.
            ProfileCache = answer;
            // The fresh profile outranks the event: without a guild id the cache is cleared even
            // if the event carried a guild. With one, the event's guild is taken as it is, so an
            // event without guild data also empties the cache.
            if (answer.GuildId == ServerConstants::NO_GUILD_ID)
                GuildCache.reset();
            else
                GuildCache = guild;
            engine::Debug::Log(CompositeFormat::Format(
                GUILD_CHANGES_LOG,
                {static_cast<std::int64_t>(oldLevel), static_cast<std::int64_t>(answer.GuildLevel)}));
            // Raised after both caches are assigned, so a listener reads the new state. It is
            // raised for an unchanged level too: 3 to 4 passes true, 3 to 3 passes false.
            _onGuildUpdated.Raise(answer.GuildLevel != oldLevel);
        },
        [this](std::exception_ptr error) {
            try {
                // Rethrown to tell the types apart: a server message carries a localization key,
                // which is translated and shown as information, while other failures go to the
                // error dialog.
                std::rethrow_exception(error);
            } catch (const ServerMessageException& message) {
                _requests.Add(UserDialogs::Inform(LocalizationService::Instance().GetValue(message.what()))
                                  .Subscribe());
            } catch (...) {
                UserDialogs::ShowError(error);
            }
        }));
}

std::string ProfileService::GetNick() const {
    // Before the first profile read an empty nick is passed on, which yields the default name.
    return GetNick(ProfileCache ? ProfileCache->User.Nick : std::string());
}

std::string ProfileService::GetNick(const std::string& nick) const {
    // Only an empty nick is replaced; one made of spaces is returned unchanged.
    if (!nick.empty()) return nick;
    return LocalizationService::Instance().GetValue(std::string(ServerConstants::DEFAULT_NICK_LOCALIZE_KEY));
}
