#pragma once

#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "net/api/GuildsMemberJoinResponse.h"
#include "net/api/SubclassGuild.h"
#include "rx/CompositeDisposable.h"

class GuildPresenter;
class VJoinTab;

// The guild window's join tab for a player without a guild: the guilds of a language and a
// name filter, and the join request. Whether the player became a member or a requester the
// server says; the window is arranged anew by the guild update that follows.
class GuildJoin : public engine::MonoBehaviour {
public:
    static constexpr const char* END_EDIT_LOG = "SetupJoinTab.onEndEdit {0}";

    void Configure(GuildPresenter* window, VJoinTab* tab);

    void SetupJoinTab();
    void RefreshGuildsList(const std::string& langKey, const std::string& filter);
    // Ends the tab's handlers and its list request (each set-up of the window does).
    void ClearSubscribers();

    void Visit(engine::Visitor& visitor) override;

protected:
    void OnDestroy() override;

private:
    void ShowGuilds(const std::vector<SubclassGuild>& guilds);
    void Join(int guildId);
    void Joined(const GuildsMemberJoinResponse& answer);

    engine::Ref<GuildPresenter> _window;
    engine::Ref<VJoinTab> _tab;
    rx::CompositeDisposable _guildsListSubscribeDispose;
    rx::CompositeDisposable _guildsJoinTabSubscribeDispose;
};
