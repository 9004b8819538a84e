/*
 * Fills the upgrade panel from the cached guild, the inventory and the world configuration, then
 * has the window show it as a modal tab. Donations run the other way: the panel raises a number of
 * points, Donate sends it, and the response callback takes the points off the local inventory.
 * Both entry points depend on the panel given to Configure and do nothing useful without it.
 */
#include "guild/GuildUpgradePresenter.h"

#include "core/audio/AudioService.h"
#include "core/audio/InterfaceSound.h"
#include "core/caches/WorldConfigCacheService.h"
#include "core/profile/ProfileService.h"
#include "core/text/LocalizationService.h"
#include "creatures/InventoryService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "guild/GuildPresenter.h"
#include "guild/VGuildUpgradeTab.h"
#include "guild/VLevelElement.h"
#include "net/api/BaseResponse.h"
#include "net/api/ServerRequest.h"
#include "ui/binding/CollectionInstantiator.h"
#include "ui/dialogs/ServerRequestChain.h"
#include "ui/loading/VLoadingOverlay.h"

void GuildUpgradePresenter::Configure(GuildPresenter* window, VGuildUpgradeTab* upgradeTab) {
    _window = window;
    _upgradeTab = upgradeTab;
}

void GuildUpgradePresenter::OpenGuildUpgrade() {
    VGuildUpgradeTab* tab = _upgradeTab.Get();
    const auto& cached = ProfileService::Instance().GuildCache;
    if (!tab || !cached) return;
    // A copy, so the values stay the same should the cache be replaced while the panel is being
    // filled.
    const GuildsGetGuildInfoResponse guild = *cached;
    const SubclassGuildInfo& info = WorldConfigCacheService::Instance().Cache().GuildInfo;
    tab->Emblem(guild.GuildIcon);
    tab->Level(guild.GuildLevel);
    tab->SetProgress(guild.CurrentGuildPoints, guild.ToLevelGuildPoints,
                     InventoryService::Instance().GetCountItem(GUILD_POINTS_ID), info.GuildDonateFactor);
    int reached = 0;
    if (engine::Transform* levels = tab->LevelsContainer(); levels && levels->childCount() > 0)
        CollectionInstantiator<>::Update<VLevelElement>(
            *levels, info.GuildBonuses,
            [&reached, &guild](VLevelElement* row, const SubclassGuildBonuses& bonus) {
                row->Name(LocalizationService::Instance().GetDescriptions(bonus.Description));
                row->Level(bonus.Level);
                const bool available = bonus.Level <= guild.GuildLevel;
                row->IsAvailable(available);
                if (available) ++reached;
            });
    // The count serves as an index only while GuildBonuses is sorted by ascending level: with
    // bonuses at levels 1 to 5 and a guild at level 3, reached is 3 and row 2, the last unlocked
    // one, is passed. With nothing unlocked the scroll stays where it is.
    if (reached > 0) tab->SetTopElementOnScroll(reached - 1);
    if (_window) _window->OpenModalTab(tab->gameObject());
    GuildPresenter::SeeUpdateGuild();
}

rx::Disposable GuildUpgradePresenter::SubscribeDonation() {
    VGuildUpgradeTab* tab = _upgradeTab.Get();
    if (!tab) return rx::Disposable::Empty();
    return tab->OnUpgradeClick.Add(
        engine::WhileAlive(this, [](GuildUpgradePresenter& me, int guildPoints) { me.Donate(guildPoints); }));
}

void GuildUpgradePresenter::Donate(int guildPoints) {
    VLoadingOverlay* overlay = VLoadingOverlay::Instance();
    if (_donating.IsPending() || (overlay && overlay->IsVisible())) return;
    if (guildPoints <= 0) return;
    const rx::Disposable end = _donating.TryStart();
    ServerRequestChain::Run<BaseResponse>(
        [guildPoints, end] {
            // The pending mark must end on both paths: Finally covers a request that was made, the
            // catch one that threw before Finally was attached. A mark left standing would make
            // the guard above drop every later donation.
            try {
                return ServerRequest::ProfileGuildDonateGuildPoints(guildPoints).Finally([end] {
                    end.Dispose();
                });
            } catch (...) {
                end.Dispose();
                throw;
            }
        },
        *this,
        [guildPoints](const BaseResponse&) {
            InventoryService::Instance().SubSpendItem(GUILD_POINTS_ID, guildPoints);
            InterfaceSound::Play(AudioService::SOUND_PAY_POINTS);
        },
        ServerRequestChain::MessageForm::ErrorKeyMessageBox);
}

void GuildUpgradePresenter::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_window", _window);
    visitor.Reference("_upgradeTab", _upgradeTab);
}
