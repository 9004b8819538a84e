#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "rx/Disposable.h"
#include "ui/widgets/PendingAction.h"

class GuildPresenter;
class VGuildUpgradeTab;

// The guild window's level upgrade: fills and opens its modal panel from the cached guild,
// the held guild points and the world configuration, and sends the donations the panel
// raises. The server raises the level; the window redraws the panel on its guild update.
class GuildUpgradePresenter : public engine::MonoBehaviour {
public:
    static constexpr const char* GUILD_POINTS_ID = "guild_points";

    void Configure(GuildPresenter* window, VGuildUpgradeTab* upgradeTab);

    void OpenGuildUpgrade();
    // The donation handler of one set-up of the guild tab: every value the panel raises
    // while a donation or another request of the window runs is dropped.
    rx::Disposable SubscribeDonation();

    void Visit(engine::Visitor& visitor) override;

private:
    void Donate(int guildPoints);

    engine::Ref<GuildPresenter> _window;
    engine::Ref<VGuildUpgradeTab> _upgradeTab;
    PendingAction _donating;
};
