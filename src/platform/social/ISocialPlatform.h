#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/social/ILocalUser.h"
#include "platform/social/NotImplementedException.h"

namespace platform {

// A social service of the platform: its local user and sign-in, plus the achievement and
// leaderboard operations such services offer. The game uses only the user and sign-in;
// the others fail with NotImplementedException unless a service provides them. Their
// results are given as ids only, which is all a caller of this build could use.
class ISocialPlatform {
public:
    using Done = std::function<void(bool success)>;
    using Ids = std::function<void(const std::vector<std::string>& ids)>;

    virtual ~ISocialPlatform() = default;

    virtual ILocalUser& localUser() = 0;
    virtual void Authenticate(ILocalUser& user, ILocalUser::SignInCallback callback) {
        user.Authenticate(std::move(callback));
    }
    virtual void Authenticate(ILocalUser& user, ILocalUser::SignInMessageCallback callback) {
        user.Authenticate(std::move(callback));
    }

    virtual void LoadUsers(const std::vector<std::string>&, Ids) {
        throw NotImplementedException("LoadUsers");
    }
    virtual void ReportProgress(const std::string&, double, Done) {
        throw NotImplementedException("ReportProgress");
    }
    virtual void LoadAchievementDescriptions(Ids) {
        throw NotImplementedException("LoadAchievementDescriptions");
    }
    virtual void LoadAchievements(Ids) { throw NotImplementedException("LoadAchievements"); }
    virtual void CreateAchievement() { throw NotImplementedException("CreateAchievement"); }
    virtual void ReportScore(long long, const std::string&, Done) {
        throw NotImplementedException("ReportScore");
    }
    virtual void LoadScores(const std::string&, Ids) { throw NotImplementedException("LoadScores"); }
    virtual void CreateLeaderboard() { throw NotImplementedException("CreateLeaderboard"); }
    virtual void ShowAchievementsUI() { throw NotImplementedException("ShowAchievementsUI"); }
    virtual void ShowLeaderboardUI() { throw NotImplementedException("ShowLeaderboardUI"); }
    virtual void LoadFriends(ILocalUser&, Done) { throw NotImplementedException("LoadFriends"); }
    virtual bool GetLoading(const std::string&) { throw NotImplementedException("GetLoading"); }
};

}  // namespace platform
