/*
 * Works out the town hall's badges from the cached profile and guild, set against the level and
 * the join requests last seen. A guild update runs GuildInfoGetready, which rebuilds the set of
 * requests and then publishes the three badges; the two See methods store what was looked at and
 * assess again. The seen requests are held in memory, while the seen level is read from storage at
 * each assessment.
 */
#include "town/GuildNotificationService.h"

#include "core/profile/ProfileService.h"
#include "engine/core/Application.h"
#include "net/ServerConstants.h"
#include "town/NoticeStorage.h"
#include "town/NotificationStateHelper.h"
#include "town/SeenSetRule.h"

namespace {

// Null without a profile as well as without a guild, so callers need one test. The pointer leads
// into the service's cache; use it at once and do not keep it.
const ProfileGetInfoResponse* GuildProfile() {
    const auto& profile = ProfileService::Instance().ProfileCache;
    if (!profile || profile->GuildId == ServerConstants::NO_GUILD_ID) return nullptr;
    return &*profile;
}

}  // namespace

GuildNotificationService::GuildNotificationService() {
    _requestsSee = NoticeStorage::Load<std::set<int>>(REQUESTS_SEE);
    _availableNewLevel.SetValue(GetAssessmentForLevel());
    _availableNewRequests.SetValue(GetAssessmentForRequests());
    _guildUpdated = ProfileService::Instance().OnGuildUpdated().Add([this](bool) { GuildInfoGetready(); });
    _quitting = engine::Application::quitting().Add([this] { StopFollowing(); });
}

GuildNotificationService::~GuildNotificationService() {
    StopFollowing();
}

// Runs at quitting and again from the destructor, so it has to stand being called twice.
void GuildNotificationService::StopFollowing() {
    _guildUpdated.Dispose();
    _quitting.Dispose();
}

NotificationState GuildNotificationService::GetAssessmentForLevel() const {
    const ProfileGetInfoResponse* profile = GuildProfile();
    if (!profile) return NotificationState::Nothing;
    // Any difference counts, not just a rise: with 5 seen, both 6 and 2 are New. The default of 1
    // keeps a level 1 guild quiet when nothing is stored.
    return profile->GuildLevel != NoticeStorage::Load<int>(LEVEL_LAST_SEE, 1) ? NotificationState::New
                                                                              : NotificationState::Nothing;
}

NotificationState GuildNotificationService::GetAssessmentForRequests() const {
    return SeenSetRule::Assess(_requestsExists, _requestsSee);
}

NotificationState GuildNotificationService::GetAssessmentForBuilding() const {
    return NotificationStateHelper::Max({GetAssessmentForRequests(), GetAssessmentForLevel()});
}

void GuildNotificationService::GuildInfoGetready() {
    // Cleared before the checks, so that a player who has left the guild keeps no old requests.
    _requestsExists.clear();
    const auto& guild = ProfileService::Instance().GuildCache;
    if (GuildProfile() && guild)
        for (const SubclassGuildMembersList& member : guild->GuildMembersList)
            if (member.GuildRankId == ServerConstants::GuildRankId::REQUEST)
                _requestsExists.insert(member.Uid);
    _townhallHaveNews.SetValue(GetAssessmentForBuilding());
    _availableNewLevel.SetValue(GetAssessmentForLevel());
    _availableNewRequests.SetValue(GetAssessmentForRequests());
}

void GuildNotificationService::SeeUpdateGuild() {
    const ProfileGetInfoResponse* profile = GuildProfile();
    // Without a guild there is no level to have seen; the badge stays Nothing.
    if (profile) NoticeStorage::Save(LEVEL_LAST_SEE, profile->GuildLevel);
    _availableNewLevel.SetValue(GetAssessmentForLevel());
}

void GuildNotificationService::SeeRequests() {
    // Replaces the seen set instead of adding to it: with 7 and 9 seen and 9 and 12 present, it
    // becomes 9 and 12, and 7 is forgotten.
    _requestsSee = _requestsExists;
    NoticeStorage::Save(REQUESTS_SEE, _requestsSee);
    _townhallHaveNews.SetValue(GetAssessmentForBuilding());
    _availableNewLevel.SetValue(GetAssessmentForLevel());
    _availableNewRequests.SetValue(GetAssessmentForRequests());
}
